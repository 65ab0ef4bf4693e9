// The persistent store's fixed key names. This is the only place a fixed key name is spelled;
// every key reads 0 until it is first written.
#pragma once

namespace grapnel {

// Settings.
/// int: 1 = traps do not shake the camera.
inline constexpr const char* kCameraShakeOffKey = "CameraShakedByTrap";
/// float: sound volume in decibels (mixer parameter "Volume").
inline constexpr const char* kVolumeKey = "Vovo";
/// float: music volume in decibels (mixer parameter "Music").
inline constexpr const char* kMusicVolumeKey = "Vovo2";
/// int: the last chosen resolution.
inline constexpr const char* kResolutionWidthKey = "ResWidth";
inline constexpr const char* kResolutionHeightKey = "ResHeight";
/// int: target frame rate.
inline constexpr const char* kFrameRateKey = "TheFramesRate";
/// int: 1 once the first menu start wrote the default settings.
inline constexpr const char* kFirstRunKey = "FirstTimeRate";
/// int: quality level 0, 1 or 2.
inline constexpr const char* kQualityKey = "SetGetQualitySetting";

// Progress.
/// int: index of the last selectable chapter slot.
inline constexpr const char* kNextChapterUnlockedKey = "NextChapterUnlocked";
/// int: one-shot flag, the next menu start shows the last-chapter notice.
inline constexpr const char* kMainMenuLastChapterKey = "MainMenuLastChapter";
/// int: chapter won flags (trophies).
inline constexpr const char* kGameWonKey = "GameIsWon";
inline constexpr const char* kGameWonC2Key = "GameIsWonC2";
inline constexpr const char* kGameWonC3Key = "GameIsWonC3";
inline constexpr const char* kGameWonC4Key = "GameIsWonC4";
inline constexpr const char* kGameWonC5Key = "GameIsWonC5";
/// int: the trophy announcements already shown.
inline constexpr const char* kWinTrophyKey = "WinTrophyM";
inline constexpr const char* kWinTrophy2Key = "WinTrophyM2";
inline constexpr const char* kWinTrophy3Key = "WinTrophyM3";
inline constexpr const char* kWinTrophy4Key = "WinTrophyM4";
inline constexpr const char* kWinTrophy5Key = "WinTrophyM5";
inline constexpr const char* kWinTrophyFoodKey = "WinTrophyMF";
inline constexpr const char* kWinTrophyCoinKey = "WinTrophyCoin";
/// int: every chapter 5 special item collected.
inline constexpr const char* kChapter5ItemsCompleteKey = "Chapter5SpecialItemIsUnlockedFinal";
/// int: 1 once the game's ending has begun; the menu opens the ending while the last chapter is
/// won and this is still 0, so it plays once.
inline constexpr const char* kEndingSeenKey = "EndingSeen";

// Keys named by scene data. Their names are level-design values, so they have no constant here;
// the rule is that every scene naming one fact carries the same name, and an empty name means the
// level keeps no such key (nothing is read from or written to it).
// - Manager::ChapterName (int): highest level reached in the chapter, 0 to 5. Play only raises it
//   (level start to NumberLevel, a win to NumberLevel + 1 capped at 5); only a new game writes it
//   down. MainMenu::SaveCurrentLvl lists the same names.
// - Manager::WhichLevelTimer (float): seconds of the level's last completed run (not the best).
// - Manager::ChapterTotalTime (float): the sum of the chapter's stored level times; a win takes
//   the level's previous time out and puts the new one in. MainMenu::TotalTimeSave lists the
//   same names.
// - Pickup and item names (int, 1 = collected): food and chapter 2 coin object names, special
//   item names, and Player::UnlockedSpecialAnimals entries (1 = extra friend available).

}  // namespace grapnel
