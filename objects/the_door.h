// TheDoor: a door the hero walks into. A passage sends him out of its paired door, a winning door
// ends the level, and skeleton guards walk in and out of doors that let them in.
#pragma once

#include "platform/component.h"

namespace grapnel {

class Animator;
class AudioSource;
class Player;

class TheDoor : public Component {
  GRAPNEL_COMPONENT(TheDoor)
 public:
  // Fields in the order the level designer knows them.
  /// The hero, taken from Player.ply when the level starts.
  Ref<Player> thePlayer;
  /// This door ends the level; cleared when used, so it wins once.
  bool Win = false;
  /// This door is a passage to theOtherDoor.
  bool PassRoom = false;
  /// Triggers "GoIn" (the hero is in the doorway) and "Teleport" (the hero comes out here).
  Ref<Animator> ControlAnim;
  /// The door leaf: triggers "Open" and "Close".
  Ref<Animator> DoorAnim;
  /// Where the hero stands in the doorway: the walk-in target and a teleport's arrival point.
  Ref<SceneObject> PositionPoint;
  /// The door's front picture; its sorting order puts it in front of or behind the hero or a guard.
  Ref<SceneObject> Hiders;
  /// The hero is being walked into the doorway.
  bool goToPoint = false;
  /// The paired door of a passage.
  Ref<TheDoor> theOtherDoor;
  /// Played when the door opens for the hero or a guard.
  Ref<AudioSource> DoorSound;
  /// Guards (skeletons named "Guard") may use this door.
  bool EnemyIn = false;
  /// A guard has gone in through this door.
  bool BeenInside = false;
  /// The hero has entered this passage door and not yet left its area; blocks a second start.
  bool EnterAble = false;

  /// Level start: takes the hero.
  void Start() override;
  /// While goToPoint: stops the hero and walks him into the doorway at 1.1 units per second. A
  /// passage whose hero has died meanwhile is given up (see AbandonPassage).
  void Update() override;
  /// The hero: a winning door wins and walks him in; a passage walks him in once per entry into
  /// its area. A guard: hides behind the door going left, comes out going right.
  void OnTriggerEnter(Area& other) override;
  /// A guard leaving closes the door; the hero leaving a passage lets it start again.
  void OnTriggerExit(Area& other) override;

  /// Timed call, 3 s after the hero reached the doorway: moves him into the far door's doorway.
  void NowTeleport();
  /// Timed call, 2 s after the teleport: the hero steps out of the far door and play goes on, his
  /// hook given back at his side.
  void ReturnLayer();

  /// A passage needs a doorway here and a far door with a doorway; without them the door leaves
  /// the hero alone.
  bool PassageReady() const;

 private:
  /// The hero is in the doorway: "GoIn", the front over him, and for a passage the teleport 3 s on.
  void PlayAnimaIt();
  /// Makes the hero a child of PositionPoint, noting where he came from, and starts the walk:
  /// hit box a trigger, goToPoint, "Open", DoorSound.
  void WalkIn(Player& hero);
  /// Gives the hero back to the parent he had before the door, keeping his place in the world.
  void ReturnHero(Player& hero);
  /// The hero is dead (hidden until the level manager respawns him).
  bool HeroDead() const;
  /// Ends the passage where the hero is: after a hit, so the respawned hero is neither dragged
  /// back into the door nor teleported later, or when the far door has gone.
  void AbandonPassage();

  /// The hero's parent before the walk-in (off any moving platform); he goes back to it.
  Ref<SceneObject> heroHome;
};

}  // namespace grapnel
