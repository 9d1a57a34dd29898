/*
 * Turns the words of the command line into a CrashTestOptions and holds the help text that
 * describes them. Parsing is one pass from left to right over defaults that the struct sets
 * itself, with every bad word raised as an Error that names the option at fault. What depends on
 * the whole line, such as the default component, is settled after the pass. When an option is
 * given twice, the later value wins, except that component names add up.
 */
#include "crashtest_options.h"

#include <charconv>

#include "base/error.h"

namespace quaystone::crashtest {
namespace {

// Accepts text only when from_chars reads it to its very end, so "50" gives 50 while "50x", " 50",
// "+50" and an empty text raise the Error. A number too large for Number fails as well instead of
// wrapping, and so does "-1" for the unsigned seed.
template <typename Number>
Number ParseNumber(const std::string& option, const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw Error("" + option + " takes a number, not '" + text + "'");
  }
  return value;
}

}  // namespace

// Each step handles one option, and an option with a value also consumes the word after it. Asking
// for help does not end the pass, so a bad argument after --help still raises an Error.
CrashTestOptions ParseCrashTestArguments(const std::vector<std::string>& arguments) {
  CrashTestOptions options;
  // The path comes from a macro, so it is fixed when the program is built; --cli replaces it.
  options.cli = QUAYSTONE_CRASHTEST_CLI;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // Moves index on to the option's value, so that the loop's own increment then steps past it:
    // with "--runs 5" at 0 and 1, index becomes 1 here and 2 in the loop. Call it once per option,
    // since a second call would swallow the next word. The word is taken as it stands, even if it
    // starts with "--".
    auto value = [&]() -> const std::string& {
      if (index + 1 >= arguments.size()) throw Error("" + argument + " needs a value");
      return arguments[++index];
    };
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--seed") {
      options.seed = ParseNumber<std::uint64_t>(argument, value());
    } else if (argument == "--runs") {
      options.runs = ParseNumber<int>(argument, value());
      if (options.runs < 1) throw Error("--runs takes a number of 1 or more");
    } else if (argument == "--first") {
      options.first_run = ParseNumber<int>(argument, value());
      if (options.first_run < 0) throw Error("--first takes a number of 0 or more");
    } else if (argument == "--cli") {
      options.cli = value();
    } else if (argument == "--work") {
      options.work_folder = value();
    } else if (argument == "--keep") {
      options.keep_work_folder = true;
    } else if (argument == "--restore") {
      options.restore = true;
    } else if (argument == "--kill-restore") {
      // Killing a restore makes sense only when restores run, so this option switches on both and
      // needs no --restore beside it.
      options.restore = true;
      options.kill_restore = true;
    } else if (argument == "--only") {
      options.components.push_back(value());
    } else {
      throw Error("unknown argument '" + argument + "' (see --help)");
    }
  }
  // The default is filled in only now because names are appended: set at the start, it would stay
  // in the list beside the names that --only gives.
  if (options.components.empty()) options.components = {"ExpressCore Library"};
  return options;
}

// The defaults in this text (1, 50, 0 and the component name) are written out by hand. They repeat
// the initialisers of CrashTestOptions and the fallback in ParseCrashTestArguments, so change them
// together.
std::string CrashTestHelp() {
  return "quaystone-crashtest [--seed N] [--runs N] [--first N] [--cli PATH] [--work DIR] [--keep] "
         "[--restore] [--kill-restore] "
         "[--only NAME]...\n"
         "\n"
         "Builds a fresh sandbox machine for every run, starts an install or an uninstall\n"
         "through quaystone-cli and kills it with SIGKILL at a random moment (drawn from\n"
         "the length of an uninterrupted run, seeded by --seed and the run's number).\n"
         "Then checks that the registry file and every EnvOptions.proj parse, that every\n"
         "setting of the fresh machine is still there in its place, that no file outside\n"
         "the library and package output folders changed, and that an install followed\n"
         "by an uninstall leaves the machine as an uninterrupted pair of runs does.\n"
         "\n"
         "  --seed N     first number of the random draws (default 1)\n"
         "  --runs N     number of crash runs (default 50)\n"
         "  --first N    number of the first run (default 0); a damaged run is repeated\n"
         "               by itself with its --seed, --first N --runs 1\n"
         "  --cli PATH   the quaystone-cli to test (default: the one built with this program)\n"
         "  --work DIR   folder for the machines (default: a new temporary folder)\n"
         "  --keep       keep the work folder\n"
         "  --restore    follow every kill with quaystone-cli restore of the killed run, and\n"
         "               check that the registry file and the option files are then byte for\n"
         "               byte as before it\n"
         "  --kill-restore  as --restore, but the restore is first killed at a random\n"
         "               moment (drawn from the length of an uninterrupted restore) and\n"
         "               then run again\n"
         "  --only NAME  a component to install (repeatable; default \"ExpressCore Library\")\n"
         "\n"
         "The last line reads \"crash runs: N, settings lost or damaged: M\" (with --restore\n"
         "followed by \", restored exactly: R of N\", and with --kill-restore by\n"
         "\", restores killed: K\"); the exit code is 0 when M is 0 (and R is N), 1\n"
         "otherwise, 2 for a bad command line or a failed set-up.\n";
}

}  // namespace quaystone::crashtest
