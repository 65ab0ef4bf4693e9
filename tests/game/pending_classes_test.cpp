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

// Entries for a class that has arrived with one member right and the others wrong.
constexpr PendingMember kProbeFlag{"PendingProbe", "flag", PendingMember::Kind::Field, FieldKind::Bool};
constexpr PendingMember kProbePower{"PendingProbe", "power", PendingMember::Kind::Field, FieldKind::Float};
constexpr PendingMember kProbeToggle{"PendingProbe", "Toggle", PendingMember::Kind::Operation};
constexpr PendingMember kProbeMissing{"PendingProbe", "missing", PendingMember::Kind::Field, FieldKind::Bool};

class PendingProbe : public Component {
  GRAPNEL_COMPONENT(PendingProbe)
 public:
  int flag = 0;  // declared int, the entry expects bool
  float power = 0;
  void Toggle(int) {}  // takes an argument, the entry expects none
};
void PendingProbe::Describe(ClassBuilder<PendingProbe>& d) {
  GRAPNEL_FIELDS(d, flag, power);
  GRAPNEL_OPERATIONS(d, Toggle);
}

TEST(PendingClasses, TheCheckCatchesAMissingOrMistypedMember) {
  ClassRegistry registry;
  EXPECT_EQ(CheckPendingMember(registry, kProbeFlag), "") << "an unregistered class is not checked";
  registry.Register<PendingProbe>();
  EXPECT_EQ(CheckPendingMember(registry, kProbePower), "");
  EXPECT_NE(CheckPendingMember(registry, kProbeFlag), "");
  EXPECT_NE(CheckPendingMember(registry, kProbeToggle), "");
  EXPECT_NE(CheckPendingMember(registry, kProbeMissing), "");  // not declared at all
}

}  // namespace
}  // namespace grapnel
