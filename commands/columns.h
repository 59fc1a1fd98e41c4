// The columns of exported and imported files, in their order: one list, so that an export
// edited in a spreadsheet imports back.
#pragma once

#include <string>
#include <vector>

namespace qs {

inline const std::vector<std::string> kItemColumns = {
    "slot",  "stock_number", "status",           "order_number",  "description", "cost", "unit",
    "price", "on_hand",      "average_quantity", "reorder_level", "supplier",    "ytd",  "value"};
inline const std::vector<std::string> kSupplierColumns = {
    "number", "name", "address", "city_state", "zip", "phone", "account"};
inline const std::vector<std::string> kOrderColumns = {
    "record", "order_number", "date", "supplier", "slot", "stock_number", "quantity"};

// The name an export gives an item's status letter; empty for a letter that is no status.
inline std::string StatusName(char stat) {
  switch (stat) {
    case 'A':
      return "active";
    case 'O':
      return "on_order";
    case 'C':
      return "being_ordered";
    case ' ':
      return "deleted";
    default:
      return "";
  }
}

}  // namespace qs
