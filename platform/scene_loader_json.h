// Scene JSON: parses a scene, template or physics file with limits that keep the loader and the
// physics safe, and names the object and field where a problem is.
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace grapnel {

/// Deepest nesting of JSON arrays and objects in one file. Deeper files are refused at parse time,
/// before anything walks them recursively (an object with children takes two levels).
inline constexpr int kMaxSceneJsonDepth = 256;
/// Largest magnitude of a number that becomes a float (positions, rotations, sizes, speeds,
/// colours, times). Well inside what the physics takes: sizes and speeds multiply each other in a
/// body's mass and inertia, and the float range ends near 3.4e38.
inline constexpr double kMaxSceneNumber = 1e6;

/// A refusal whose message names the file, and the object and field where the problem is.
struct SceneJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Parses `text` (named `label` in messages). Throws SceneJsonError for invalid JSON, nesting deeper
/// than kMaxSceneJsonDepth, an integer outside 32 bits or a fractional number beyond
/// kMaxSceneNumber, naming the object path and field it was found in.
nlohmann::json ParseSceneJson(const std::string& text, const std::string& label);

/// "A/B/C", or "" when `a` is empty.
std::string JoinObjectPath(const std::string& a, const std::string& b);

/// "LABEL: object 'PATH': field 'FIELD': WHAT", leaving out an empty path or field.
std::string ScenePlaceMessage(const std::string& label, const std::string& object_path, const std::string& field,
                              const std::string& what);

/// The number as a float when it lies within kMaxSceneNumber; otherwise throws
/// std::invalid_argument saying so. `j` must be a number.
float SceneNumberToFloat(const nlohmann::json& j);

/// Throws std::invalid_argument naming the first number anywhere inside `j` (a JSON field's value,
/// read later by its component) whose magnitude exceeds kMaxSceneNumber, and where it is.
void CheckSceneNumbersInside(const nlohmann::json& j);

}  // namespace grapnel
