// The object names and tags that contact handlers test: a shared vocabulary between level data
// and every component that reacts to the hero, his hook or what he carries.
#pragma once

namespace grapnel {

/// The tag of the hero's body.
inline constexpr const char* kPlayerTag = "Player";
/// The name of the hook head; hazards and stones recognise a hook hit by it.
inline constexpr const char* kHookName = "Hook";
/// A moving platform: the hero and the hook ride along with a body of this name.
inline constexpr const char* kPlatformerName = "Platformer";
/// A jail's key, which the hero picks up and carries.
inline constexpr const char* kKeyName = "Key";
/// Other carried items (a key gate takes them).
inline constexpr const char* kPickableTag = "Pickable";
/// Collectibles.
inline constexpr const char* kFoodTag = "Food";
inline constexpr const char* kChapter2CoinTag = "Chapter2Coin";

}  // namespace grapnel
