// The data files of the folder: their names, opening and closing the four record files,
// the item scan and the compaction of the open-order file.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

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
// The new INVENT2.DAT of the year-to-date reset, written beside it before the rename.
inline constexpr const char* kInvent2TempName = "INVENT2.TMP";

// Opens INVENT.DAT, INVENT2.DAT, SUPPLIER.DAT and OPENPO.DAT, creating the missing ones.
void OpenRecordFiles(Stock& stock);
// Only the two item files, or only the supplier file, for a change of nothing else (an
// import), so that no other file is created.
void OpenItemFiles(Stock& stock);
void OpenSupplierFile(Stock& stock);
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
// The same scan over INVENT.DAT's bytes, for a reader of the folder that opens no record
// file: its stock numbers by slot into `index`'s StockIndex and ItemCount, from slot 1 as far
// as the scan reaches, to the end of the file.
void ScanItemFile(std::string_view invent_bytes, float capacity, Stock& index);

// Record n put into a whole file's bytes (a file made anew in memory) as a record file writes
// it: a record beyond the end extends the file to the end of the block holding its last byte,
// with zero bytes.
template <typename R>
void PutRecordBytes(std::string& bytes, RecordNumber n, const R& rec) {
  static_assert(std::is_trivially_copyable_v<R>);
  const std::size_t at = static_cast<std::size_t>(n - 1) * sizeof rec;
  const std::size_t end = at + sizeof rec;
  const std::size_t block_end = (end + kBlockLen - 1) / kBlockLen * kBlockLen;
  if (bytes.size() < block_end) bytes.resize(block_end, '\0');
  std::memcpy(bytes.data() + at, &rec, sizeof rec);
}

// Rewrites OPENPO.DAT with only its open lines, in their order, from record 1 on. Every
// record up to the end of the file is examined, so no open line is ever dropped.
void CompactOpenOrders(Stock& stock);

}  // namespace qs
