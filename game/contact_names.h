// The object names and tags that contact handlers test: a shared vocabulary between level data
// and every component that reacts to the hero, his hook or what he carries. Handlers compare
// against these, never against a spelled-out name.
#pragma once

namespace grapnel {

// Tags.
/// The tag of the hero's body.
inline constexpr const char* kPlayerTag = "Player";
/// The tag of an object the level designer left untagged (an empty tag counts the same).
inline constexpr const char* kUntaggedTag = "Untagged";
/// Carried items other than a jail's key (a key gate takes them).
inline constexpr const char* kPickableTag = "Pickable";
/// Collectibles.
inline constexpr const char* kFoodTag = "Food";
inline constexpr const char* kChapter2CoinTag = "Chapter2Coin";

// The hero, his hook and what he carries.
/// The name of the hook head; hazards, bosses and stones recognise a hook hit by it.
inline constexpr const char* kHookName = "Hook";
/// A moving platform: the hero and the hook ride along with a body of this name.
inline constexpr const char* kPlatformerName = "Platformer";
/// A jail's key, which the hero picks up and carries.
inline constexpr const char* kKeyName = "Key";
/// The chain piece whose entry into a portal hides the chain's visual root.
inline constexpr const char* kHookDisableName = "HookDisable";

// Level objects.
/// A hook gate's button: the hook entering it toggles the gate whose `Traps` sits on it.
inline constexpr const char* kTriggerGateButtonCheckerName = "TriggerGateButtonChecker";
/// A portal the hook has gone into: the hook never sticks to it.
inline constexpr const char* kGatePortalInsertedName = "GatePortalInserted";
/// A skeleton archer that guards a door.
inline constexpr const char* kGuardName = "Guard";
/// The camera holder that traps shake.
inline constexpr const char* kCameraFollowName = "CameraFollow";

// Puzzle pieces, which recognise each other by name.
/// A colour tile.
inline constexpr const char* kColorMattName = "ColorMatt";
/// A shooting-gallery target (spawned clones are given this name).
inline constexpr const char* kEnemyName = "Enemy";
/// Key-maze walls and traps: the maze piece goes back to its last position.
inline constexpr const char* kBlockerName = "Blocker";
inline constexpr const char* kTrapBodyName = "TrapBody";
/// The key maze's piece that the player moves.
inline constexpr const char* kThisIsPlayerName = "ThisIsPlayer";
/// The key maze's lock.
inline constexpr const char* kLockerToOpenName = "LockerToOpen";

}  // namespace grapnel
