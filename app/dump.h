// Dump: the runner's end-of-run JSON of chosen fields, positions, active flags, stored keys and
// the active scene.
#pragma once

#include <string>
#include <vector>

namespace grapnel {

class Engine;

/// Splits "a,b,c"; refuses an empty entry.
bool ParseDumpList(const std::string& list, std::vector<std::string>* out, std::string* error);
/// One JSON object, keys in the order asked. An unknown name is an error (false, `error` says which).
/// Names: "Class.field", "PATH:Class.field", "PATH.position", "PATH.active", "store:KEY", "scene".
bool DumpState(Engine& engine, const std::vector<std::string>& names, std::string* json_out, std::string* error);

}  // namespace grapnel
