// The test rig every screen test uses: a scripted key queue, a fixed clock, a temporary
// data folder and a captured printer around one System.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/io.h"
#include "console/system.h"
#include "tests/support/key_steps.h"
#include "tests/support/text_layout.h"

namespace qs::test {

class ScriptIo : public Io {
 public:
  std::deque<int> keys;
  ClockReading clock{2026, 12, 21, 9, 30, 0};
  std::string printed;        // every byte sent to the printer
  std::vector<long> pauses;   // the length of every pause, in turns
  int printer_jobs = 0;       // reports ended
  int fail_printer_with = 0;  // a printer failure code to throw on the next write
  long printer_writes_before_failure = 0;
  std::vector<std::string> screens_at_keys;    // the screen when each key was read
  std::vector<std::string> screens_at_pauses;  // the screen when each pause began
  long keys_taken = 0;
  // Screens saved by name when the flow reads key n (from 0), even if the keys ran out there.
  std::multimap<long, std::string> save_at_key;
  std::map<std::string, Screen> saved_screens;
  // With record_refreshes: the screen at each refresh that found it changed.
  bool record_refreshes = false;
  std::vector<std::string> screens_at_refreshes;
  const Screen* screen = nullptr;
  // A flow that pauses or prints this often without reading a key is taken as a hang.
  long max_steps_between_keys = 0;  // 0: no limit
  long steps_since_key = 0;
  void Step();

  int ReadKey() override;
  void Pause(long turns) override;
  void Refresh() override;
  ClockReading Now() override { return clock; }
  void PrinterWrite(std::string_view bytes) override;
  void PrinterEnd() override { ++printer_jobs; }
};

class Rig {
 public:
  Rig();
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Queues keys: each character is one key ("\r" is Enter, "\b" Backspace).
  Rig& Keys(std::string_view keys);
  // Queues named key steps (tests/support/key_steps.h), marking the saved screens.
  Rig& Script(const std::vector<Step>& steps);
  // Runs a flow until it returns or the keys run out.
  void Run(const std::function<void(System&)>& flow);
  // The whole program: start-up and the main menu, until exit or the keys run out.
  void RunProgram();

  // Screen text at (row, col), len characters.
  std::string At(int row, int col, int len) const { return sys.screen.Text(row, col, len); }
  std::string Row(int row) const { return sys.screen.RowText(row); }
  // The screen, one line per row, trailing blanks cut.
  std::string Dump() const { return sys.screen.Dump(); }

  std::filesystem::path Path(const std::string& name) const { return dir / name; }
  std::string Bytes(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void WriteBytes(const std::string& name, std::string_view bytes) const;
  // MACHINE.DAT, CHK.DAT and LPO.DAT of a working installation.
  void Install(float capacity = 2000, float suppmax = 99,
               const std::string& company = "ACME SUPPLY");

  // Loads the text files and opens the record files, as a finished start-up leaves them,
  // then scans the items.
  void Start();

  std::filesystem::path dir;
  ScriptIo io;
  System sys;
};

// MACHINE.DAT, CHK.DAT and LPO.DAT of a working installation in `dir`.
void WriteInstallationFiles(const std::filesystem::path& dir, float capacity = 2000,
                            float suppmax = 99, const std::string& company = "ACME SUPPLY",
                            float taxrate = 0.04f, float next_po = 1);

// Record bytes from field texts (each padded with blanks or cut to its width).
std::string ItemBytes(const std::string& item, char stat,
                      const std::string& pono = std::string(6, '\0'));
std::string DetailBytes(const std::string& typ, const std::string& cost, const std::string& ccd,
                        const std::string& sell, const std::string& soh_right,
                        const std::string& qtr_right, const std::string& rol_right,
                        const std::string& supp, const std::string& ytd = std::string(7, '\0'));
// An OPENPO.DAT record from its field texts, each left-justified.
std::string LineBytes(const std::string& litem, const std::string& lpono, const std::string& lqty,
                      char lstat = 'A', const std::string& lsupp = "3",
                      const std::string& ldate = "12/20/26");
// Row r of a screen dump (trailing blanks cut).
std::string DumpRow(const std::string& dump, int r);
// A SUPPLIER.DAT record from its field texts, each left-justified.
struct SupplierText {
  std::string name, addr, city, zip, phone, acct;
  char stat = 'A';
};
std::string SupplierBytes(const SupplierText& t);
// Printed bytes split at CR LF; the bytes must end with one.
std::vector<std::string> PrintedLines(const std::string& printed);
// The text placed at a 1-based column.
std::string FromCol(int col, const std::string& text);
// Pads to whole 128-byte blocks with zero bytes.
std::string Blocks(std::string bytes);
// A file's whole bytes; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

}  // namespace qs::test
