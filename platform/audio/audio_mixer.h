// AudioMixer: a scene object's handle on the audio system's named mixer parameters.
#pragma once

#include <string>

#include "platform/component.h"

namespace grapnel {

/// Game code sets and reads exposed volume parameters through a mixer object; every mixer
/// shares the engine's parameters, so "Volume" is the same value whichever mixer sets it.
class AudioMixer : public Component {
  GRAPNEL_COMPONENT(AudioMixer)
 public:
  /// JSON object of defaults in decibels ({"Volume": 0, "Music": -10}), applied at creation to
  /// parameters not yet set.
  std::string parameters;

  /// Checks `parameters` text: an object of numbers.
  static bool ValidateParameters(const std::string& json, std::string* error);

  void SetFloat(const std::string& name, float decibels);
  /// 0 dB for a parameter never set.
  float GetFloat(const std::string& name) const;

  void Awake() override;
};

}  // namespace grapnel
