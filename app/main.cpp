// grapnel: the windowed game, or `grapnel sim` for a headless run.
#include <iostream>

#include "app/class_reference.h"
#include "app/command_line.h"
#include "app/game_classes.h"
#include "app/sim_runner.h"
#include "app/window_runner.h"
#include "platform/application.h"
#include "platform/class_info.h"

// Decides what the process does: print the class reference, the usage or the version, or run the
// game headless or in a window. `classes` is caught before ParseCommandLine, which would refuse
// it, and only when it stands alone. Bad arguments exit with 2, and help wins over version.
int main(int argc, char** argv) {
  using namespace grapnel;
  if (argc == 2 && std::string(argv[1]) == "classes") {
    RegisterGameClasses(ClassRegistry::Global());
    std::cout << ClassReferenceMarkdown(ClassRegistry::Global());
    return 0;
  }
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(argc, argv, &cl, &error)) {
    std::cerr << "grapnel: " << error << "\n" << UsageText();
    return 2;
  }
  if (cl.help) {
    std::cout << UsageText();
    return 0;
  }
  if (cl.version) {
    std::cout << Application::Version() << "\n";
    return 0;
  }
  if (cl.sim) return RunSim(cl, std::cout, std::cerr);
  return RunGameWindow(cl, std::cerr);
}
