// A typed line: one UTF-8 character at a time after the label's text, a wait of unscaled time
// after each, as TypedCharacters splits the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/typed_text.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"

namespace grapnel {
namespace {

/// A line with one-, two- and three-byte characters and a stray continuation byte at its start.
const std::string kLine = "\x80" "a\xC3\xA9\xE2\x82\xAC" "b";

class Typist : public Component {
  GRAPNEL_COMPONENT(Typist)
 public:
  Ref<TextLabel> label;
  Sequence Type() {
    std::string line = kLine;
    co_await TypeLine(label, {}, line, 0.1);
  }
};
void Typist::Describe(ClassBuilder<Typist>& d) { GRAPNEL_SEQUENCES(d, Type); }

TEST(TypeLine, TypesEachCharacterWithAllItsBytesAfterTheLabelsText) {
  Engine engine(EngineOptions{});
  SceneObject* object = engine.scene().CreateObject("Typist");
  TextLabel* label = object->AddComponent<TextLabel>();
  label->text = "> ";
  Typist* typist = object->AddComponent<Typist>();
  typist->label = label;
  engine.scene().Begin("Test");
  typist->StartSequence("Type");

  std::vector<std::string> seen{label->text};
  for (int frame = 0; frame < 60; ++frame) {
    engine.input.BeginFrame();
    engine.Frame(1.0f / 60.0f);
    if (label->text != seen.back()) seen.push_back(label->text);
  }
  std::vector<std::string> expected{"> "};
  for (const std::string& c : TypedCharacters(kLine)) expected.push_back(expected.back() + c);
  // The first character is typed as the sequence starts.
  expected.erase(expected.begin());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(TypedCharacters(kLine).size(), 5u);
}

}  // namespace
}  // namespace grapnel
