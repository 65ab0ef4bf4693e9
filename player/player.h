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

  // Fields grouped by the concern of the source file that works them. Scene data, the class
  // reference and dumps list them in the level designer's order instead (Describe).

  // --- Movement: the throw, the chain, the pull and the pull button (player.cpp) -------------
  /// The hero's animation: trigger "Throw", bool "Pull".
  Ref<Animator> spriteAnim;
  /// The hook head: an object named "Hook" with a trigger area and the `Hook` component.
  Ref<SceneObject> Hook;
  /// Moves with the hook (the chain's hook end); its distance to the hero is the chain paid out.
  Ref<SceneObject> RecordPoint;
  /// The chain's visual root: turned toward the hero while the hook is out.
  Ref<SceneObject> Rotater;
  /// The chain links, shown one by one in index order as the chain pays out.
  std::vector<Ref<SceneObject>> Chains;
  /// World point of the last throw, z = 0.
  Vec3 HookPoint;
  /// The main camera, taken at level start; turns the pointer into a world point at a throw.
  Ref<Camera> Cam;
  /// Hook flight speed, world units per second; the hero is pulled at 0.85 of it.
  float HookSpeed = 0;
  /// The chain length at which the next link shows.
  float ChainLimitFloat = 0;
  /// Chain length per link, world units.
  float doubler = 0;
  /// The hook is flying.
  bool HookGo = false;
  /// The hero is being pulled toward the hook.
  bool PlayerGo = false;
  /// The hook has stopped (stuck, or the chain ran out) and is the pull target.
  bool HookOn = false;
  /// A pull may start; cleared when it starts.
  bool OnceGo = false;
  /// Input is accepted; false until the opening line ends.
  bool WaitforStart = false;
  /// The link index the chain step works on: up one per link shown, down one per link hidden.
  int ChainLimit = 0;
  /// The current chain length (RecordPoint to the hero, in x and y).
  float dis = 0;
  /// Taps counted toward the angry line.
  int clickCount = 0;
  /// The hero's visual: its local x scale is the facing (+1 right, -1 left); it shrinks at a gate win.
  Ref<SceneObject> SpriteHolder;
  /// A bat holds the hero: the pull is suspended.
  bool BatFrozen = false;
  /// A puzzle is open: throwing, pulling and the lever are suspended.
  bool Stop = false;
  /// Plays while the hero is pulled.
  Ref<ParticleEffect> WalkingEffect;
  Ref<AudioSource> Pull;
  Ref<AudioSource> HookSound;
  /// Played when HookEnded ends the hook.
  Ref<AudioSource> RejectSound;
  /// The on-screen pull button is held, or a door stops the hero; blocks throwing.
  bool PullNowHook = false;
  /// The pointer is on the ability button; blocks throwing.
  bool OtherButton = false;
  /// The pull button's lever graphic (from CallThePull), and its rest and pulled positions.
  Ref<SceneObject> moveIt;
  Ref<SceneObject> PointA;
  Ref<SceneObject> PointB;
  /// The hook has been still for 0.25 s; hazards and bosses ignore its contacts meanwhile.
  bool HookStoppedNow = false;

  // --- Hits, death and respawn, and what the hero carries (player_hits.cpp) -----------------
  /// Template cloned where the hero dies.
  Ref<SceneObject> DeathEffect;
  /// Where a picked-up key or item is carried.
  Ref<SceneObject> KeyPoint;
  /// Template cloned by hazards that the hook destroys.
  Ref<SceneObject> HookAudioDestroy;
  /// The end of the damage pause sets TargetNow on the level's walking enemy (the pursuer).
  bool Chapter1Boss = false;
  /// Dead, from the hit until the damage pause after the respawn ends.
  bool KillOnce = false;
  /// Hazards may kill the hero (false during the protection after a respawn).
  bool Damagable = false;
  /// The hero carries a key or item.
  bool pickOnce = false;
  /// Played by the level manager at a respawn.
  Ref<ParticleEffect> respawnEffect;
  /// The death screen's picture of the current friend, and the tear placed on it per friend.
  Ref<UiImage> DeathAnimalImage;
  Ref<UiImage> Tear;
  /// Cannot be hurt, and picks up no keys, food or coins (friend 2's ability).
  bool Immoral = false;

  // --- Friends and abilities (player_friends.cpp) ---------------------------------------------
  /// The picture of each friend, by friend index 0 to 6.
  std::vector<std::string> Charcters;
  /// The hero's picture.
  Ref<SpriteRenderer> Image;
  /// Fan push speed of the current friend, world units per second; fans read it.
  float FanPushPower = 0;
  /// The hero's own solid box, taken at level start; its size depends on the friend.
  Ref<BoxArea> PlayerHitBox;
  /// Hit-area size per friend (at least 7 entries).
  std::vector<Vec3> Values;
  /// The current friend, 0 to 6.
  int OurAnimal = 0;
  /// Pages of the friend selection; the special friends' buttons and the button to their page.
  std::vector<Ref<SceneObject>> AnimalUi;
  std::vector<Ref<SceneObject>> NewAnimals;
  Ref<SceneObject> MoreAnimalsButton;
  /// Store keys that unlock the special friends 5 and 6 (1 = available).
  std::vector<std::string> UnlockedSpecialAnimals;
  /// An ability is running.
  bool DoingIt = false;
  /// Ability uses left, and the label showing them.
  int haveAbillty = 0;
  Ref<UiText> HaveAbTxt;
  /// The ability button; its alpha shows whether it can be used.
  Ref<UiImage> AbilltyButton;
  /// The ability icon of each friend; only the current friend's is active.
  std::vector<Ref<SceneObject>> ButtonImages;
  Ref<AudioSource> AbilltySound;
  Ref<AudioSource> AbilltySound2;
  /// The abilities' circle effect, and the animator whose object is the circle area.
  Ref<ParticleEffect> animaCircle;
  Ref<Animator> circleTrigger;
  /// The hero's scale, saved for friend 1's shrink.
  Vec2 orgsize;
  /// The hero's own object, taken at level start.
  Ref<SceneObject> SizeThis;
  /// Same as Image, taken at level start; hidden during friend 2's ability.
  Ref<SpriteRenderer> FriendImage;
  /// The abilities' effects.
  Ref<ParticleEffect> P2Effect;
  Ref<ParticleEffect> P3Effect;
  Ref<ParticleEffect> P3Effect2;
  Ref<ParticleEffect> P3Effect3;
  Ref<ParticleEffect> P4Effect;
  Ref<ParticleEffect> P5Effect;
  /// A damage trigger on the hook, active during friend 3's ability.
  Ref<SceneObject> HookKiller;
  /// The hook's picture, and its colour at level start.
  Ref<SpriteRenderer> hookSprite;
  Color orgHookColor;
  /// HookSpeed as the friend sets it (friend 4's boost returns to it).
  float orgHookSpeed = 0;
  /// Arrow template cloned by friend 6's ability, and where the arrows appear.
  Ref<SceneObject> Arrows;
  std::vector<Ref<SceneObject>> PointsOfArrows;

  // --- Winning (player_win.cpp) ---------------------------------------------------------------
  /// The scene loaded after a win; "MainMenu" marks the game's last level.
  std::string NextLevel;
  /// The loading cover the level manager shows before the next scene loads.
  Ref<SceneObject> WinScreen;
  /// The level is won: hazards leave the hero alone and the lever stops.
  bool GameWon = false;
  /// Set by bosses so that the win line does not store the level time again.
  bool DontTimeSet = false;
  /// The gate-win shrink runs, and the picture's current x and y scale during it.
  bool GateWinning = false;
  float downx = 0;
  float downy = 0;

  // --- Collectibles (player_collectibles.cpp) -------------------------------------------------
  /// Template cloned where an item is picked up, and the pickup sound.
  Ref<SceneObject> PickupEffect;
  Ref<AudioSource> Pickup;
  /// The panels that show for a while after a pickup: food, chapter 2 coins, chapter 3 to 5 items.
  Ref<SceneObject> FoodImagesHolder;
  Ref<SceneObject> Chapter2Coin;
  Ref<SceneObject> Chapter3Special;
  Ref<SceneObject> Chapter4Special;
  Ref<SceneObject> Chapter5Special;
  /// The icons on those panels, each named after its collectible's store key.
  std::vector<Ref<SceneObject>> FoodsImages;
  std::vector<Ref<SceneObject>> Chapter2Coins;
  std::vector<Ref<SceneObject>> Chapter3Items;
  std::vector<Ref<SceneObject>> Chapter4Items;
  std::vector<Ref<SceneObject>> Chapter5Items;
  /// The colours the coin icons have at level start (their collected colours).
  std::vector<Color> GetThem;
  /// The chapter 3, 4 and 5 item sets are incomplete.
  bool Didntunlockc3 = false;
  bool Didntunlockc4 = false;
  bool DidntUnlock5 = false;

  // --- Dialogues (player_dialogue.cpp) ---------------------------------------------------------
  /// The opening, win, angry and puzzle lines.
  std::string Talk;
  std::string Talk2;
  std::string Talk3;
  std::string Talk4;
  /// The win line is the current friend's (true) or AnimalToSave's (false).
  bool EndTalkOnPlayer = false;
  /// The friend whose win line is used when EndTalkOnPlayer is false.
  int AnimalToSave = 0;
  /// The hero's speech label, and the win line's label.
  Ref<TextLabel> dil;
  Ref<TextLabel> dil2;
  /// The typing sound.
  Ref<AudioSource> dialSound;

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
