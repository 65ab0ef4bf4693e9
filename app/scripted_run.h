// ScriptedRun: what `grapnel sim` and the windowed replay share around their frames: reading the
// input file and dump list, ending the run, and printing the dump.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/input_script.h"

namespace grapnel {

class Engine;

class ScriptedRun {
 public:
  /// `prefix` starts every message on the error stream ("grapnel sim", "grapnel").
  explicit ScriptedRun(std::string prefix) : prefix_(std::move(prefix)) {}

  /// Reads the --input file and the --dump list the command line names (either may be absent);
  /// false with a message on `err` when one is bad.
  bool ReadInputs(const CommandLine& cl, std::ostream& err);
  /// Loads the first scene, by name or, for a path (SceneLoader::IsScenePath), from that file;
  /// false with a message on `err` when it is refused.
  bool LoadFirstScene(Engine& engine, const std::string& scene, std::ostream& err);
  /// Watches scene loads from now on, so only loads during the run count: a refused one stops the
  /// run, and one of `until_scene` ends it.
  void WatchSceneLoads(Engine& engine, const std::string& until_scene);
  /// After each frame: false with a message on `err` when the run must stop with status 2 (a
  /// control the script names and the scene lacks, a refused scene load). A monkey's click on a
  /// control gone since it was drawn is no reason.
  bool FrameSucceeded(Engine& engine, std::ostream& err);
  /// Prints the dump JSON on `out` when a dump was asked for; false with a message on `err` when
  /// a name cannot be resolved.
  bool PrintDump(Engine& engine, std::ostream& out, std::ostream& err);

  InputScript& script() { return script_; }
  bool reached_until_scene() const { return reached_; }

 private:
  std::string prefix_;
  InputScript script_;
  std::vector<std::string> dump_names_;
  std::string refused_;
  bool reached_ = false;
};

}  // namespace grapnel
