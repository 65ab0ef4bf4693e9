// docs/classes.md is the generated list of component classes; it must match the code.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/class_reference.h"
#include "app/game_classes.h"
#include "platform/class_info.h"

namespace grapnel {
namespace {

TEST(ClassReference, DocsListEveryClassFieldAndOperation) {
  RegisterGameClasses(ClassRegistry::Global());
  std::ifstream in(std::string(GRAPNEL_ASSET_DIR) + "/../docs/classes.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string expected = ClassReferenceMarkdown(ClassRegistry::Global());
  EXPECT_EQ(text.str(), expected) << "docs/classes.md is out of date: run `grapnel classes > docs/classes.md`";
}

}  // namespace
}  // namespace grapnel
