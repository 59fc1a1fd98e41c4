// The one state of a run, passed by reference to every screen: the data folder, the open
// record files, the text-file values, the values kept for the whole run, the console
// model and the printer.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "core/io.h"
#include "core/journal.h"
#include "core/printer.h"
#include "core/record_file.h"
#include "core/screen.h"
#include "core/text_files.h"

namespace qs {

// StockIndex has room for slots 1 to 1000.
inline constexpr int kIndexSlots = 1000;
inline constexpr int kStockNumberLen = 18;

struct System {
  explicit System(Io* io_in, std::filesystem::path dir_in = ".")
      : dir(std::move(dir_in)), io(io_in), printer(io_in) {}

  std::filesystem::path dir;  // the data folder
  Io* io;
  Screen screen;
  Printer printer;

  RecordFile invent;    // INVENT.DAT, ItemRecord
  RecordFile invent2;   // INVENT2.DAT, ItemDetailRecord
  RecordFile supplier;  // SUPPLIER.DAT, SupplierRecord
  RecordFile openpo;    // OPENPO.DAT, OpenOrderLine
  // Changes of several records or files of the folder, made whole (core/journal.h).
  Journal journal{dir, {&invent, &invent2, &supplier, &openpo}};

  SettingsFile chk;
  InstallationFile machine;

  // Entry s: the 18 bytes of ITEM of slot s; entry 0 is unused.
  std::array<std::string, kIndexSlots + 1> StockIndex;
  long ItemCount = 0;
  long ActiveCount = 0;
  std::string TodayDate;
  long CurrentSlot = 0;
  int MenuChoice = 0;
  bool OpenOrdersCompacted = false;

  bool exit_requested = false;  // the exit sequence has run
  // Start-up or a re-initialisation has opened the record files (a start-up cut short has not).
  bool records_opened = false;

  std::filesystem::path File(const char* name) const { return dir / name; }
};

}  // namespace qs
