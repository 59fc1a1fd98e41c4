// The history of a data folder as the commands read it: HISTORY.CSV through the model's
// reader (model/history.h), each row split by the commands' RFC 4180 parser, and the items
// the folder holds now, by the text of their stock numbers, which the history's lines name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/history.h"
#include "model/read_only_stock.h"

namespace qs {

// One line of HISTORY.CSV split into its fields by the commands' CSV reader (RFC 4180).
bool SplitHistoryRow(std::string_view row, std::vector<std::string>& fields, std::string& why);

// model/history.h's ReadHistory on the folder's HISTORY.CSV, each line split by it.
bool ReadFolderHistory(const std::filesystem::path& dir, const HistoryVisitor& on_line,
                       const HistoryComplaint& on_bad, bool& missing, std::string& why);

// A present item (active, on order or being ordered) as INVENT.DAT and INVENT2.DAT hold it.
struct PresentItem {
  long slot = 0;
  std::string stock_number;       // as the history writes it (HistoryText)
  std::optional<double> on_hand;  // none when the field is beyond single precision
};
std::vector<PresentItem> PresentItems(ReadOnlyStock& folder);

}  // namespace qs
