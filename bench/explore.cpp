// A development aid for the day's script: runs the program in-process on the benchmark shop
// with the keys given (argv[1], "\n" for Enter) and prints the screen where they end.
#include <cstdio>
#include <iostream>

#include "bench/counting_io.h"
#include "bench/shop_fixture.h"
#include "console/system.h"
#include "program/program.h"

int main(int argc, char* argv[]) {
  auto dir = qs::bench::TempFolder("explore");
  qs::bench::WriteShop(dir, qs::bench::kDayItems);
  qs::bench::CountingIo io((dir / "PRINTER.TXT").string());
  qs::System sys(&io, dir);
  io.Watch(&sys.screen);
  if (argc > 1) io.Keys(argv[1]);
  io.keep_shows = argc > 2;
  try {
    qs::RunProgram(sys);
  } catch (const qs::ScriptEnd&) {
  }
  std::cout << sys.screen.Dump() << "\n-- keys " << io.keys_read
            << (io.ran_out ? " (waiting)" : " (ended)") << " frame " << io.frame_bytes << " redraw "
            << io.redraw_bytes << "\n";
  for (const auto& [k, bytes] : io.shows) {
    std::string shown;
    for (char c : bytes) shown += (c == '\x1b') ? std::string("^") : std::string(1, c);
    std::cout << k << " " << bytes.size() << " " << shown.substr(0, 160) << "\n";
  }
  std::filesystem::remove_all(dir);
}
