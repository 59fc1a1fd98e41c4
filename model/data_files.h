// The data files of the folder: their names, opening and closing the four record files,
// the item scan and the compaction of the open-order file.
#pragma once

#include <functional>

#include "model/stock.h"

namespace qs {

inline constexpr const char* kInventName = "INVENT.DAT";
inline constexpr const char* kInvent2Name = "INVENT2.DAT";
inline constexpr const char* kSupplierName = "SUPPLIER.DAT";
inline constexpr const char* kOpenPoName = "OPENPO.DAT";
inline constexpr const char* kHoldName = "HOLD.DAT";
inline constexpr const char* kChkName = "CHK.DAT";
inline constexpr const char* kMachineName = "MACHINE.DAT";
inline constexpr const char* kLpoName = "LPO.DAT";
inline constexpr const char* kHold1Name = "HOLD1.DAT";
inline constexpr const char* kHold2Name = "HOLD2.DAT";

// Opens INVENT.DAT, INVENT2.DAT, SUPPLIER.DAT and OPENPO.DAT, creating the missing ones.
void OpenRecordFiles(Stock& stock);
void CloseRecordFiles(Stock& stock);
bool RecordFilesOpen(const Stock& stock);

// Whether the item scan reaches a slot: below the capacity. StockIndex holds every slot it
// reaches.
inline bool ScanReaches(float capacity, RecordNumber slot) {
  return static_cast<float>(slot) < capacity;
}

// Reads INVENT.DAT into StockIndex, ItemCount and ActiveCount, up to the capacity or the end
// of the file. `on_active` is told the count each time an active or on-order item is met.
void ScanItems(Stock& stock, const std::function<void(long active_count)>& on_active);

// Rewrites OPENPO.DAT with only its open lines, in their order, from record 1 on. Every
// record up to the end of the file is examined, so no open line is ever dropped.
void CompactOpenOrders(Stock& stock);

}  // namespace qs
