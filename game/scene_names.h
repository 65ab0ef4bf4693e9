// The scene names the game's code loads by name; level scenes are named in scene data instead.
#pragma once

namespace grapnel {

/// The main menu: where a level's exit leads, and the next scene after a game's last level.
inline constexpr const char* kMainMenuScene = "MainMenu";
/// The game's ending: the credits the menu opens once after the last chapter is won.
inline constexpr const char* kEndingScene = "Ending";

}  // namespace grapnel
