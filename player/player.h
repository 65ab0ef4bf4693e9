// Player: the hero. Hook-grapple movement, hits and respawn, friends and abilities, dialogues,
// collectibles; one component split by concern over player.cpp, player_hits.cpp,
// player_friends.cpp, player_dialogue.cpp, player_win.cpp and player_collectibles.cpp.
#pragma once

#include <string>
#include <vector>

#include "game/level_hero.h"

namespace grapnel {

class Animator;
class AudioSource;
class BoxArea;
class Camera;
class ParticleEffect;
class SpriteRenderer;
class TextLabel;
class UiImage;
class UiText;

class Player : public LevelHero {
  GRAPNEL_COMPONENT(Player)
 public:
  /// The hero of the running level; set when his object is created.
  static inline Ref<Player> ply;

  // Fields in the order the level designer and the other components know them.
  std::string NextLevel;
  Ref<Animator> spriteAnim;
  Ref<SceneObject> Hook;
  Ref<SceneObject> DeathEffect;
  Ref<SceneObject> KeyPoint;
  Ref<SceneObject> RecordPoint;
  Ref<SceneObject> WinScreen;
  Ref<SceneObject> PickupEffect;
  Ref<SceneObject> Rotater;
  Ref<SceneObject> HookAudioDestroy;
  std::vector<Ref<SceneObject>> Chains;
  Vec3 HookPoint;
  Ref<Camera> Cam;
  bool Chapter1Boss = false;
  float HookSpeed = 0;
  float ChainLimitFloat = 0;
  float doubler = 0;
  bool HookGo = false;
  bool PlayerGo = false;
  bool HookOn = false;
  bool OnceGo = false;
  bool KillOnce = false;
  bool GameWon = false;
  bool WaitforStart = false;
  bool Damagable = false;
  int ChainLimit = 0;
  bool pickOnce = false;
  bool DontTimeSet = false;
  float dis = 0;
  float FanPushPower = 0;
  int clickCount = 0;
  std::string Talk;
  std::string Talk2;
  std::string Talk3;
  std::string Talk4;
  bool EndTalkOnPlayer = false;
  Ref<TextLabel> dil;
  Ref<TextLabel> dil2;
  std::vector<std::string> Charcters;
  Ref<SpriteRenderer> Image;
  Ref<SceneObject> SpriteHolder;
  bool BatFrozen = false;
  bool Stop = false;
  Ref<ParticleEffect> respawnEffect;
  Ref<ParticleEffect> WalkingEffect;
  Ref<AudioSource> Pickup;
  Ref<AudioSource> Pull;
  Ref<AudioSource> HookSound;
  Ref<AudioSource> dialSound;
  Ref<AudioSource> RejectSound;
  Ref<BoxArea> PlayerHitBox;
  std::vector<Vec3> Values;
  int AnimalToSave = 0;
  int OurAnimal = 0;
  Ref<UiImage> DeathAnimalImage;
  Ref<UiImage> Tear;
  Ref<SceneObject> FoodImagesHolder;
  Ref<SceneObject> Chapter2Coin;
  Ref<SceneObject> Chapter3Special;
  Ref<SceneObject> Chapter4Special;
  Ref<SceneObject> Chapter5Special;
  std::vector<Ref<SceneObject>> FoodsImages;
  std::vector<Ref<SceneObject>> Chapter2Coins;
  std::vector<Ref<SceneObject>> Chapter3Items;
  std::vector<Ref<SceneObject>> Chapter4Items;
  std::vector<Ref<SceneObject>> Chapter5Items;
  std::vector<std::string> UnlockedSpecialAnimals;
  bool GateWinning = false;
  bool Didntunlockc3 = false;
  bool Didntunlockc4 = false;
  bool DidntUnlock5 = false;
  float downx = 0;
  float downy = 0;
  std::vector<Ref<SceneObject>> AnimalUi;
  std::vector<Ref<SceneObject>> NewAnimals;
  Ref<SceneObject> MoreAnimalsButton;
  std::vector<Color> GetThem;
  bool PullNowHook = false;
  bool OtherButton = false;
  Ref<SceneObject> moveIt;
  Ref<SceneObject> PointA;
  Ref<SceneObject> PointB;
  bool DoingIt = false;
  int haveAbillty = 0;
  Ref<UiText> HaveAbTxt;
  Ref<UiImage> AbilltyButton;
  std::vector<Ref<SceneObject>> ButtonImages;
  Ref<AudioSource> AbilltySound;
  Ref<AudioSource> AbilltySound2;
  Ref<ParticleEffect> animaCircle;
  Ref<Animator> circleTrigger;
  Vec2 orgsize;
  Ref<SceneObject> SizeThis;
  Ref<ParticleEffect> P2Effect;
  bool Immoral = false;
  Ref<SpriteRenderer> FriendImage;
  Ref<ParticleEffect> P3Effect;
  Ref<ParticleEffect> P3Effect2;
  Ref<ParticleEffect> P3Effect3;
  Ref<ParticleEffect> P4Effect;
  Ref<SceneObject> HookKiller;
  Ref<SpriteRenderer> hookSprite;
  Color orgHookColor;
  float orgHookSpeed = 0;
  Ref<ParticleEffect> P5Effect;
  Ref<SceneObject> Arrows;
  std::vector<Ref<SceneObject>> PointsOfArrows;
  bool HookStoppedNow = false;

  // What the level manager asks of the hero (LevelHero).
  const std::string& next_level() const override { return NextLevel; }
  /// Shows WinScreen, the hero's loading cover.
  void ShowLoadingScreen() override;
  /// Shows AbilltyButton.
  void ShowAbilityControl() override;
  void PlayRespawnEffect() override;

  void Awake() override;
  /// Level start: takes the camera, the hit box and the hook colour, then selects friend 0.
  /// The scene's AnimalTalker must have been created already (it registers in its Awake).
  void Start() override;
  /// The lever, the gate-win shrink, the pull, the facing, then (with input open) angry taps,
  /// throw, pull start, chain and flight, in that order.
  void Update() override;
  void OnTriggerEnter(Area& other) override;
  void OnTriggerStay(Area& other) override;
  void OnTriggerExit(Area& other) override;
  /// The hook's reach once every link is out, and the line to the hook while it is thrown.
  void DescribeDebug(DebugDraw& draw) const override;

  // Movement.
  /// A door walking the hero: ends the hook, blocks throwing, hides the pull and ability buttons.
  void StopPlayer();
  /// The end of a door passage. Leaves PullNowHook set: taps throw only after the pull button is
  /// released once.
  void ReturnPlayerFromStop();
  /// A pull command from a scene control; ignores Stop and the "Pull" animation flag.
  void GoPlayer();
  /// Ends the hook: touching it, wall gates, scripted sequences.
  void HookEnded();
  /// Marks the hook as still 0.25 s from now ("HookStopFinal").
  void HookStopped();
  void HookStopFinal();
  /// The on-screen pull button went down; `UiHook` is its lever graphic.
  void CallThePull(SceneObject* UiHook);
  /// The on-screen pull button went up.
  void CallThePull2(SceneObject* UiHook);
  bool checkPull();
  bool CheckAb();
  /// Bound to the ability button's pointer enter (true) and exit (false).
  void ClickAB(bool yes);
  /// Timed call: resets the angry-tap count and cancels the other pending resets.
  void returnClick();

  // Hits.
  /// A hit. Ignored while Immoral, already dead (KillOnce), so two hazards in a frame cost one life,
  /// or once the level is won (GameWon).
  void KillPlayer();
  /// Protection after a respawn: translucent and not Damagable for 2 s.
  void PauseDamager() override;
  /// Timed call: the end of the protection; also opens input.
  void returnDamager();
  /// Resumes the manager's music and removes its Scare (or Scare2) object.
  void CallScare();

  // Friends and abilities.
  /// Picks friend ID: picture, lines, hit-box size. Lives and speeds come with SetAnimal().
  void ChangePlayer(int ID);
  /// Applies the current friend's speeds, lives (reset!), fan push and ability uses.
  void SetAnimal() override;
  /// Pages the friend selection: 0 the regular page, 5 the special page.
  void SetAnimalPanel(int Id);
  /// The ability button: uses one charge, or opens the refill panel when none is left.
  void UseAbillty();
  void ReturnP1Abillty();
  void ReturnP2Abillty();
  void ReturnP3Abillty();
  void ReturnP4Abillty();
  void ReturnP5Abillty();
  void ReturnP6Abillty();
  void ReturnP7Abillty();
  /// Repeating timed call of friend 5's ability: renews the circle.
  void Player6GoesAgain();
  /// The killing hook destroyed something: one more life 3 s later.
  void touchedEnemyAbillty4();
  /// Timed call: one more life from the manager.
  void GetSetLive();
  /// Refills the ability uses to the friend's count, resumes time and hides the refill panel.
  void ReceiveAbilityFree() override;

  // Winning.
  /// A win through an exit gate or a winning door: unlocks the next level, sets GameWon and starts
  /// "GateWinner", whose first steps (hook off, shrink on, TimerSet) run before this returns.
  void GateWin();
  /// A win by a goal elsewhere (jail, boss, countdown): unlocks the next level, sets GameWon and
  /// starts "Dial2" (the win line, then the win screen). Set DontTimeSet first to keep the
  /// level time from being stored.
  void CallWin() override;
  /// Stops the gate-win shrink (a winning door walks the hero in instead).
  void DisableGateWinning();
  /// The gate-win routine: shrink, store the time, the win screen 2.5 s later.
  Sequence GateWinner();
  /// The win line routine: store the time, type Talk2, the win screen 4 s later.
  Sequence Dial2();

  // Collectibles. Each icon's name is its collectible's stored key (1 = collected).
  /// A chapter 3 item named `Namee` was picked up: shows and stores its icon; the full set
  /// stores UnlockedSpecialAnimals[0] and switches to friend 5 at once (lives and uses reset).
  void Chapter3SpecialItem(const std::string& Namee);
  /// As Chapter3SpecialItem for chapter 4; the full set unlocks and switches to friend 6.
  void Chapter4SpecialItem(const std::string& Namee);
  /// As Chapter3SpecialItem for chapter 5; the full set stores the final-reward flag.
  void Chapter5Item(const std::string& Namee);
  /// Timed calls that hide a collectible panel again.
  void DisableFoodImage();
  void DisableChapter2Coins();
  void DisableChapter3();
  void DisableChapter4();
  void DisableChapter5();

  // Dialogues.
  /// Starts the opening line ("Dial"); its end opens play.
  void CallDial() override;
  /// Skips the opening line and opens play at once.
  void CallEndDialougeViaButton() override;
  /// Starts the puzzle line; input is closed until it ends or is skipped.
  void PuzzleCallDia();
  void SkipPuzzleDialouge();
  Sequence Dial();
  Sequence Dial3();
  Sequence PuzzleFinishedDialouge();

 private:
  /// The end of both win routines: the manager's win screen over the in-level controls, and the
  /// first chapter's trophy when this level leads back to the menu.
  void ShowWinScreen();
  /// Empties a dialogue label, if the level has it.
  static void ClearLabel(const Ref<TextLabel>& label);
  /// The friend part of the level start: ability counter, special friends, hit areas, friend 0.
  void StartFriends();
  /// Shows or hides the manager's pull button and the ability button.
  void ShowPlayButtons(bool show);
  /// Colours the ability button with its usable (1) or dimmed (0.5) alpha.
  void SetAbilityButtonAlpha(float alpha);
  void ShowAbilityCount();
  /// Common tail of every ability end.
  void EndAbility();
  void PickUpItem(SceneObject& item);
  /// The collectible part of the level start: food, chapter item and coin icons from the store.
  void StartCollectibles();
  /// A food or chapter 2 coin touched the hero (never while Immoral).
  void PickUpFood(SceneObject& food);
  void PickUpCoin(SceneObject& coin);
  /// Sound and effect of a collectible taken at `where`.
  void PlayPickup(const SceneObject& where);
  /// Colours each coin icon: its level-start colour when collected, white when not.
  void ColourCoins();
  /// Leaves a moving platform for the parent the hero had when the level started.
  void LeavePlatform();

  /// The hero's parent when the level started (the level core in shipped levels); riding a
  /// platform ends by going back to it, so the hero keeps his place in the scene's paths.
  Ref<SceneObject> homeParent;
  /// The hook's world scale when the level started; every throw gives it back, so a shrink of
  /// the hero (friend 1) while the hook still hangs on him does not stay with the hook.
  Vec3 hookScale{1, 1, 1};
};

}  // namespace grapnel
