// The exposed volume parameters of the game's audio mixers, set from the settings keys by the
// menu and by every level at its start.
#pragma once

namespace grapnel {

/// Sound effects' volume in decibels.
inline constexpr const char* kVolumeParameter = "Volume";
/// Music volume in decibels.
inline constexpr const char* kMusicParameter = "Music";

}  // namespace grapnel
