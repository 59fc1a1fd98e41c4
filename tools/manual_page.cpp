// The texts made from the usage table, for the build and for keeping the README up to date:
//   quillstock_manual man VERSION DATE   the manual page
//   quillstock_manual readme             the README's usage summary
#include <cstdio>
#include <string>

#include "cli/usage.h"

int main(int argc, char* argv[]) {
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "man" && argc == 4) {
    std::fputs(qs::ManualPage(argv[2], argv[3]).c_str(), stdout);
    return 0;
  }
  if (what == "readme" && argc == 2) {
    std::fputs(qs::ReadmeSummary().c_str(), stdout);
    return 0;
  }
  std::fputs("usage: quillstock_manual man VERSION DATE | quillstock_manual readme\n", stderr);
  return 2;
}
