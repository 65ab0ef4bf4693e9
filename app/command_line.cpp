// CommandLine: argument parsing for both modes.
#include "app/command_line.h"

#include <algorithm>
#include <string_view>

#include "app/scripted_run_limits.h"

namespace grapnel {
namespace {
// Turns argv into a CommandLine, or into a one-line reason for refusing it, for both the window
// and the headless mode. One pass over the words fills a local struct and checks each value as it
// is read; rules that join several options are checked after the loop. Only then is the struct
// moved to the caller, so a refusal leaves `*out` as it was. Ranged numbers share one NumberRange
// between the check and the message, while a seed goes through ToSeed because it is a whole
// number, not a ranged double.
bool ToSeed(const std::string& s, std::uint64_t* out) {
  // std::stoull alone would accept leading spaces, a sign and trailing text: "-1" would wrap to a
  // huge value and "12x" would read as 12.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  // Digits alone can still be too large: stoull throws for a number past its range, and that
  // becomes a plain refusal.
  try {
    *out = std::stoull(s);
    return true;
  } catch (...) {
    return false;
  }
}

/// "--seconds takes a number from 0 to 3600 seconds".
std::string RangeMessage(const std::string& option, const NumberRange& range) {
  return option + " takes a number " + DescribeRange(range);
}
}  // namespace

const char* UsageText() {
  return "usage: grapnel --version\n"
         "       grapnel [--version-url URL] [--scene NAME|FILE] [--data-dir DIR] [--seed N] [--input FILE] [--screenshot OUT.png --at S]\n"
         "               [--dt S] [--seconds S] [--until-scene NAME] [--dump LIST]   (these with --input)\n"
         "       grapnel sim [--version-url URL] [--scene NAME|FILE] [--data-dir DIR] [--seed N] [--dt S] [--seconds S]\n"
         "                   [--until-scene NAME] [--input FILE] [--dump LIST] [--monkey [N]]\n";
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error) {
  CommandLine cl;
  // The default of `dt` is itself a valid value, so only this flag can show that --dt was given.
  bool dt_given = false;
  int i = 1;
  if (argc > 1 && std::string_view(argv[1]) == "sim") {
    cl.sim = true;
    i = 2;
  }
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    // Help and version only set a flag; a bad argument elsewhere on the line still fails the
    // parse.
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
      continue;
    }
    if (arg == "--version") {
      cl.version = true;
      continue;
    }
    // The one option whose value may be left out: a rate follows only when the next word is no option.
    if (arg == "--monkey") {
      if (!cl.sim) {
        *error = arg + " is not an option of this mode";
        return false;
      }
      cl.monkey = true;
      // `--monkey --seed 3` keeps the default rate and `--monkey 20` sets 20, while `--monkey -5`
      // is read as a rate and refused. The ++i stands behind the && so that a following option is
      // not consumed.
      if (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0 &&
          !ParseNumberIn(argv[++i], kMonkeyRateRange, &cl.monkey_rate)) {
        *error = RangeMessage(arg, kMonkeyRateRange);
        return false;
      }
      continue;
    }
    static const std::string_view kOptions[] = {"--scene", "--data-dir", "--seed", "--dt", "--seconds", "--until-scene",
                                                "--input", "--dump", "--screenshot", "--at", "--version-url"};
    // Checked before the value is fetched, so an unknown last word is called unknown rather than
    // short of a value. A new option needs an entry in this list as well as a branch below.
    if (std::find(std::begin(kOptions), std::end(kOptions), arg) == std::end(kOptions)) {
      *error = "unknown argument " + arg;
      return false;
    }
    if (i + 1 >= argc) {
      *error = arg + ": missing value";
      return false;
    }
    std::string value = argv[++i];
    bool window_only = arg == "--screenshot" || arg == "--at";
    if (window_only && cl.sim) {
      *error = arg + " is not an option of this mode";
      return false;
    }
    if (arg == "--scene") {
      cl.scene = value;
    } else if (arg == "--data-dir") {
      cl.data_dir = value;
    } else if (arg == "--seed") {
      if (!ToSeed(value, &cl.seed)) {
        *error = "--seed takes a non-negative integer";
        return false;
      }
    } else if (arg == "--dt") {
      dt_given = true;
      if (!ParseNumberIn(value, kFrameDeltaRange, &cl.dt)) {
        *error = RangeMessage(arg, kFrameDeltaRange);
        return false;
      }
    } else if (arg == "--seconds") {
      if (!ParseNumberIn(value, kRunSecondsRange, &cl.seconds)) {
        *error = RangeMessage(arg, kRunSecondsRange);
        return false;
      }
    } else if (arg == "--until-scene") {
      cl.until_scene = value;
    } else if (arg == "--input") {
      cl.input_path = value;
    } else if (arg == "--dump") {
      cl.dump = value;
    } else if (arg == "--version-url") {
      cl.version_url = value;
    } else if (arg == "--screenshot") {
      cl.screenshot_path = value;
    } else if (arg == "--at") {
      if (!ParseNumberIn(value, kRunSecondsRange, &cl.screenshot_at)) {
        *error = RangeMessage(arg, kRunSecondsRange);
        return false;
      }
    } else {
      *error = "unknown argument " + arg;
      return false;
    }
  }
  // In the window these shape, end or report a replay; a game played by hand runs at its own rate
  // until it is closed.
  bool replay_only = dt_given || cl.seconds >= 0 || !cl.until_scene.empty() || !cl.dump.empty();
  // Waits for the end of the loop so that --input may stand before or after the options that need
  // it.
  if (!cl.sim && cl.input_path.empty() && replay_only) {
    *error = "--dt, --seconds, --until-scene and --dump need --input in the window";
    return false;
  }
  if (cl.scene.empty()) {
    *error = "--scene takes a scene name or a scene file";
    return false;
  }
  *out = std::move(cl);
  return true;
}

}  // namespace grapnel
