// UiTouches: picking the tile under the pairs cursor, and comparing two open tiles.
#include "puzzles/ui_touches.h"

#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/debug_draw.h"
#include "platform/scene.h"
#include "puzzles/get_number.h"
#include "puzzles/puzzle_manager.h"

namespace grapnel {

namespace {
/// Seconds both open tiles stay visible before they are compared.
constexpr float kCompareDelay = 2;
constexpr Color kRadiusColor{0.4f, 0.9f, 1, 1};

void PlayIfPresent(const Ref<AudioSource>& sound) {
  if (sound) sound->Play();
}
}  // namespace

void UiTouches::Describe(ClassBuilder<UiTouches>& d) {
  GRAPNEL_FIELDS(d, radius, SearchTag, TheFounded, man, one, two, NotFinished, flipSound, matchSound, missSound);
  GRAPNEL_OPERATIONS(d, ClickCheck, CheckThem, CloseIt);
}

PuzzleManager* UiTouches::Manager() const { return man ? man.get() : PuzzleManager::mang.get(); }

void UiTouches::ClickCheck() {
  // 1. Two tiles already wait for their comparison. An empty tag would match every untagged object.
  if (NotFinished || SearchTag.empty()) return;

  // 2. The nearest active tile still tagged for picking; the first found wins a tie.
  const Vec3 here = transform().position();
  SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (SceneObject* tile : scene().FindAllWithTag(SearchTag)) {
    const float d = (tile->transform.position() - here).Length();
    if (d < best) {
      best = d;
      nearest = tile;
    }
  }
  // 3. Nothing close enough.
  if (!nearest || best > radius) return;

  // 4. The tile that is open already stays as it is.
  TheFounded = nearest;
  GetNumber* tile = nearest->GetComponent<GetNumber>();
  if (!tile || tile == one.get()) return;

  // 5. Face up.
  tile->OpenIt();
  PlayIfPresent(flipSound);

  // 6. First or second of the pair.
  if (one) two = tile;
  else one = tile;

  // 7. The second tile starts the comparison.
  PuzzleManager* manager = Manager();
  if (!manager) return;
  if (manager->Number != 0) {
    manager->Number2 = tile->TheNumber;
    NotFinished = true;
    Invoke("CheckThem", kCompareDelay);
  } else {
    manager->Number = tile->TheNumber;
  }
}

void UiTouches::CheckThem() {
  NotFinished = false;
  PuzzleManager* manager = Manager();
  if (!manager) return;
  if (manager->Number == manager->Number2) {
    if (one) one->IsDone();
    if (two) two->IsDone();
    TheFounded = nullptr;
    one = nullptr;
    two = nullptr;
    manager->Number = 0;
    manager->Number2 = 0;
    manager->FinishInput += 1;
    PlayIfPresent(matchSound);
    manager->CheckPuzzleFinish();
  } else {
    TheFounded = nullptr;
    if (one) one->CloseIt();
    if (two) two->CloseIt();
    one = nullptr;
    two = nullptr;
    manager->Number = 0;
    manager->Number2 = 0;
    PlayIfPresent(missSound);
  }
}

void UiTouches::CloseIt() {
  TheFounded = nullptr;
  if (one) one->CloseIt();
  if (two) two->CloseIt();
  one = nullptr;
  two = nullptr;
}

void UiTouches::DescribeDebug(DebugDraw& draw) const {
  draw.Circle(transform().position().xy(), radius, kRadiusColor);
}

}  // namespace grapnel
