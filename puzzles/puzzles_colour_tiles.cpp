// Puzzles, colour tiles: the changer's turns, new colours with their glyphs, and the white tile.
#include <algorithm>
#include <cstddef>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "puzzles/puzzle_manager.h"
#include "puzzles/puzzles.h"

namespace grapnel {

namespace {

constexpr int kWhiteTile = 5;
constexpr float kChangeStep = 0.1f;
/// The interval a success applies never drops below this, so the turns stay playable however long
/// a run of changes lasts (timeDecrease itself keeps shrinking).
constexpr float kShortestInterval = 1;

struct TileLook {
  int number;
  Color color;
  /// A shape of its own per colour, so the tiles read without telling hues apart.
  const char* glyph;
};
constexpr TileLook kTileLooks[] = {
    {0, {1, 0, 0, 1}, "puzzle_glyph_red"},
    {1, {1, 1, 0, 1}, "puzzle_glyph_yellow"},
    {2, {0, 1, 0, 1}, "puzzle_glyph_green"},
    {3, {0, 0, 1, 1}, "puzzle_glyph_blue"},
    {kWhiteTile, {1, 1, 1, 1}, "puzzle_glyph_white"},
};
/// Random tile colours are drawn from 0 to this number, both included.
constexpr int kLastColour = 3;

const TileLook* LookOf(int number) {
  for (const TileLook& look : kTileLooks)
    if (look.number == number) return &look;
  return nullptr;
}

}  // namespace

const char* Puzzles::GlyphFor(int number) {
  const TileLook* look = LookOf(number);
  return look ? look->glyph : "";
}

void Puzzles::PaintTile(int number) {
  NumberMe = number;
  const TileLook* look = LookOf(number);
  if (!look) return;
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = look->color;
  if (glyph) glyph->picture = look->glyph;
}

void Puzzles::ChangeColors() {
  // A closed screen hides the changer with its board: the turns wait, so closing keeps the count.
  if (!object().active_in_hierarchy()) return;
  // 1. The turn that ends: a success when the piece stands on the white tile.
  if (Playy) {
    if (PuzzleManager* manager = man ? man.get() : PuzzleManager::mang.get()) {
      if (Playy->NumberMe == kWhiteTile) manager->CheckPuzzle4();
      else manager->LostPuzzle4();
    }
  }
  // The fifteenth success stopped the changes inside this very turn: the board stays as it is,
  // with the piece on its white tile.
  if (stopped_) return;
  // 2. The next success's interval shrinks.
  timeDecrease -= kChangeStep;
  // 3. The piece starts the new turn off every tile.
  if (Playy) {
    Playy->NumberMe = 0;
    Playy->dontCheck = false;
  }
  // 4. New colours, in order; 5. one tile turns white.
  for (const Ref<Puzzles>& tile : TheColorMats)
    if (tile) tile->PaintTile(engine().random.Range(0, kLastColour + 1));
  if (!TheColorMats.empty()) {
    const int pick = engine().random.Range(0, static_cast<int>(TheColorMats.size()));
    if (Puzzles* white = TheColorMats[pick].get()) white->PaintTile(kWhiteTile);
  }
  if (changeSound) changeSound->Play();
}

void Puzzles::manualChange() {
  ChangeColors();
  if (stopped_) return;
  CancelInvoke("ChangeColors");
  const float interval = std::max(timeDecrease, kShortestInterval);
  InvokeRepeating("ChangeColors", interval, interval);
}

void Puzzles::StopItPuzzle4() {
  stopped_ = true;
  CancelInvoke("ChangeColors");
  if (Playy) Playy->dontCheck = true;
  CountDown = Org;
}

}  // namespace grapnel
