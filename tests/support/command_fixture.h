// What the command tests share: a command run with its output captured, the small shop
// they work on, and the whole state of a data folder to show that nothing changed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/harness.h"

namespace qs::test {

// The header row of an item export, which an item import takes too.
inline const std::string kItemHeader =
    "slot,stock_number,status,order_number,description,cost,unit,price,on_hand,"
    "average_quantity,reorder_level,supplier,ytd,value\r\n";

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// Runs `command(out, err)` with both streams captured.
template <typename F>
CommandRun Capture(F command) {
  char* out_buf = nullptr;
  char* err_buf = nullptr;
  std::size_t out_len = 0, err_len = 0;
  std::FILE* out = ::open_memstream(&out_buf, &out_len);
  std::FILE* err = ::open_memstream(&err_buf, &err_len);
  int status = command(out, err);
  std::fclose(out);
  std::fclose(err);
  CommandRun run{status, std::string(out_buf, out_len), std::string(err_buf, err_len)};
  std::free(out_buf);
  std::free(err_buf);
  return run;
}

// Every file of a folder and its bytes.
inline std::map<std::string, std::string> FolderState(const std::filesystem::path& dir) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    std::FILE* f = std::fopen(entry.path().c_str(), "rb");
    std::string bytes;
    char buf[4096];
    std::size_t n;
    while (f != nullptr && (n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    if (f != nullptr) std::fclose(f);
    state[name] = bytes;
  }
  return state;
}

// A shop of three item slots (an active item, a deleted one, one on order), two suppliers
// and one open order line beside a closed one, with PC characters in its texts:
// 0x82 is e acute, 0x94 o diaeresis, 0xE6 mu, 0xAB one half.
inline void WriteShop(const Rig& rig) {
  rig.WriteBytes("INVENT.DAT", Blocks(ItemBytes("BOLT-10", 'A') + ItemBytes("", ' ') +
                                      ItemBytes("NUT, \"M8\"", 'O', " 7")));
  rig.WriteBytes("INVENT2.DAT",
                 Blocks(DetailBytes("Caf\x82 table", "12.99", "EA", "19.5", "10", "20", "5", "3") +
                        DetailBytes("old", "1", "EA", "2", "1", "1", "1", "3") +
                        DetailBytes("Nut 8\xE6m \xAB", "0.25", "BX", ".5", "200", "150", "40", "7",
                                    "    300")));
  std::string suppliers(2 * 110, '\0');  // numbers 1 and 2 never written
  suppliers +=
      SupplierBytes({"ACME FASTENERS", "1 MILL RD", "TOLEDO, OH", "43601", "555-0101", "A-17"});
  suppliers += std::string(3 * 110, '\0');
  suppliers += SupplierBytes({"K\x94LN IMPORTS", "", "", "", "", "", 'A'});
  rig.WriteBytes("SUPPLIER.DAT", Blocks(suppliers));
  rig.WriteBytes("OPENPO.DAT", Blocks(LineBytes(" 3", " 7", "100", 'A', "7") +
                                      LineBytes(" 1", " 6", "4", ' ', "3")));
}

}  // namespace qs::test
