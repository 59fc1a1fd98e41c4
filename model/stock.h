// The stock of a run: the data folder, its four open record files, the CHK.DAT and
// MACHINE.DAT values, and the item index kept in memory. Every rule of the data takes this
// (or one of its files) and nothing of the screen.
#pragma once

#include <filesystem>
#include <string>

#include "model/slot_table.h"
#include "storage/journal.h"
#include "storage/record_file.h"
#include "storage/text_files.h"

namespace qs {

inline constexpr int kStockNumberLen = 18;

struct Stock {
  explicit Stock(std::filesystem::path dir_in = ".") : dir(std::move(dir_in)) {}

  std::filesystem::path dir;  // the data folder

  RecordFile invent;    // INVENT.DAT, ItemRecord
  RecordFile invent2;   // INVENT2.DAT, ItemDetailRecord
  RecordFile supplier;  // SUPPLIER.DAT, SupplierRecord
  RecordFile openpo;    // OPENPO.DAT, OpenOrderLine
  // Changes of several records or files of the folder, made whole (storage/journal.h).
  Journal journal{dir, {&invent, &invent2, &supplier, &openpo}};

  SettingsFile chk;
  InstallationFile machine;

  // Entry s: the 18 bytes of ITEM of slot s, for every slot the scan or an entry reached;
  // entry 0 is unused.
  SlotTable StockIndex;
  long ItemCount = 0;
  long ActiveCount = 0;
  bool OpenOrdersCompacted = false;
  // Start-up or a re-initialisation has opened the record files (a start-up cut short has not).
  bool records_opened = false;
  // A start-up stopped before it read CHK.DAT and MACHINE.DAT: `chk` and `machine` are not
  // the folder's, and nothing may write them back.
  bool settings_unread = false;

  std::filesystem::path File(const char* name) const { return dir / name; }
};

}  // namespace qs
