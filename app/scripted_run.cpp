// ScriptedRun: the checks both scripted runners make, with their messages.
#include "app/scripted_run.h"

#include <ostream>

#include "app/dump.h"
#include "app/scripted_run_monkey.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_system.h"

namespace grapnel {

// Carries out the steps around a scripted run's frames. ReadInputs fills the script and the dump
// names, and LoadFirstScene opens the scene. WatchSceneLoads then installs a callback that only
// records what happened; FrameSucceeded turns a recorded refusal into a stop, and PrintDump
// resolves the names kept since the start.
bool ScriptedRun::ReadInputs(const CommandLine& cl, std::ostream& err) {
  std::string error;
  if (!cl.input_path.empty() && !InputScript::Load(cl.input_path, &script_, &error)) {
    err << prefix_ << ": " << error << "\n";
    return false;
  }
  if (!cl.dump.empty() && !ParseDumpList(cl.dump, &dump_names_, &error)) {
    err << prefix_ << ": " << error << "\n";
    return false;
  }
  return true;
}

bool ScriptedRun::LoadFirstScene(Engine& engine, const std::string& scene, std::ostream& err) {
  std::string error;
  // A path opens a scene file from outside the assets (a level being tried, a bug report's scene).
  const bool loaded = SceneLoader::IsScenePath(scene) ? engine.loader().LoadSceneFile(scene, &error)
                                                      : engine.LoadSceneNow(scene, &error);
  if (loaded) return true;
  err << prefix_ << ": scene refused: " << error << "\n";
  return false;
}

void ScriptedRun::WatchSceneLoads(Engine& engine, const std::string& until_scene) {
  // The callback keeps `this`, so this object must stay alive and in place while the engine can
  // still call it; `until_scene` is copied. A refused load never counts as reaching the scene.
  engine.on_scene_loaded = [this, until_scene](const std::string& name, const std::string& problem) {
    if (!problem.empty()) refused_ = problem;
    else if (name == until_scene) reached_ = true;
  };
}

bool ScriptedRun::FrameSucceeded(Engine& engine, std::ostream& err) {
  const std::string monkey_problem = std::string(kMonkeyOrigin) + ": ";
  for (const std::string& problem : engine.ui().TakeScriptProblems()) {
    // Problems carry their origin in front, which tells a monkey's click from a script's line.
    // Skipping with continue lets a script problem later in the list still stop the run.
    if (problem.rfind(monkey_problem, 0) == 0) continue;
    err << prefix_ << ": " << problem << "\n";
    return false;
  }
  // Nothing clears `refused_`, so after one refused load every later call fails too.
  if (!refused_.empty()) {
    err << prefix_ << ": scene refused: " << refused_ << "\n";
    return false;
  }
  return true;
}

bool ScriptedRun::PrintDump(Engine& engine, std::ostream& out, std::ostream& err) {
  if (dump_names_.empty()) return true;
  std::string json, error;
  if (!DumpState(engine, dump_names_, &json, &error)) {
    err << prefix_ << ": " << error << "\n";
    return false;
  }
  out << json << "\n";
  return true;
}

}  // namespace grapnel
