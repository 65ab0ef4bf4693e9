// The table of members reached by the name of a class not built yet: every entry whose class is
// registered names a member of the expected kind, and the check catches an entry that does not.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/game_classes.h"
#include "game/pending_classes.h"
#include "platform/class_info.h"
#include "platform/component.h"

namespace grapnel {
namespace {

TEST(PendingClasses, EveryEntryOfARegisteredClassNamesAMemberOfItsKind) {
  ClassRegistry& registry = ClassRegistry::Global();
  RegisterGameClasses(registry);
  std::set<std::string> seen;
  for (const PendingMember& entry : PendingMembers()) {
    EXPECT_EQ(CheckPendingMember(registry, entry), "");
    EXPECT_TRUE(seen.insert(std::string(entry.class_name) + "." + entry.member).second)
        << entry.class_name << "." << entry.member << " is listed twice";
  }
}

// A stand-in that has arrived with one member right and the others wrong.
class Traps : public Component {
  GRAPNEL_COMPONENT(Traps)
 public:
  int isFan = 0;  // declared int, the table expects bool
  float PushPower = 0;
  void DoGate(int) {}  // takes an argument, the table expects none
};
void Traps::Describe(ClassBuilder<Traps>& d) {
  GRAPNEL_FIELDS(d, isFan, PushPower);
  GRAPNEL_OPERATIONS(d, DoGate);
}

TEST(PendingClasses, TheCheckCatchesAMissingOrMistypedMember) {
  ClassRegistry registry;
  EXPECT_EQ(CheckPendingMember(registry, pending::kTrapsIsFan), "") << "an unregistered class is not checked";
  registry.Register<Traps>();
  EXPECT_EQ(CheckPendingMember(registry, pending::kTrapsPushPower), "");
  EXPECT_NE(CheckPendingMember(registry, pending::kTrapsIsFan), "");
  EXPECT_NE(CheckPendingMember(registry, pending::kTrapsDoGate), "");
  EXPECT_NE(CheckPendingMember(registry, pending::kTrapsArrowIs), "");  // not declared at all
}

}  // namespace
}  // namespace grapnel
