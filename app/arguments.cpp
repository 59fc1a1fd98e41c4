// The command line.
#include "app/arguments.h"

#include <string_view>

#include "app/usage.h"

namespace qs {

std::string VersionText() {
  return std::string("quillstock ") + QS_VERSION + "\n";
}

// Only a lone --version or --help is answered: with "--help extra" argc is 3, so both tests fail
// and the error names "extra", while "foo --help" is refused for "foo".
ArgumentAction HandleArguments(int argc, const char* const argv[], std::FILE* out, std::FILE* err,
                               int& status) {
  // Set first, so a plain run and both answers return 0; only the refusal below changes it to 2.
  status = 0;
  if (argc <= 1) return ArgumentAction::kRun;
  std::string_view first = argv[1];
  if (argc == 2 && first == "--version") {
    std::fputs(VersionText().c_str(), out);
    return ArgumentAction::kExit;
  }
  if (argc == 2 && first == "--help") {
    std::fputs(HelpText().c_str(), out);
    return ArgumentAction::kExit;
  }
  // One line whatever was given: the first argument not understood.
  std::string_view wrong = (first == "--version" || first == "--help") ? argv[2] : argv[1];
  std::fprintf(err, "quillstock: unknown argument '%.*s' (try --help)\n",
               static_cast<int>(wrong.size()), wrong.data());
  status = 2;
  return ArgumentAction::kExit;
}

}  // namespace qs
