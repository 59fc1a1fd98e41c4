// The columns of exported and imported files, in their order: one list, so that an export
// edited in a spreadsheet imports back.
#pragma once

#include <string>
#include <vector>

#include "model/item_status.h"

namespace qs {

inline const std::vector<std::string> kItemColumns = {
    "slot",  "stock_number", "status",           "order_number",  "description", "cost", "unit",
    "price", "on_hand",      "average_quantity", "reorder_level", "supplier",    "ytd",  "value"};
inline const std::vector<std::string> kSupplierColumns = {
    "number", "name", "address", "city_state", "zip", "phone", "account"};
inline const std::vector<std::string> kOrderColumns = {
    "record", "order_number", "date", "supplier", "slot", "stock_number", "quantity"};

// The name an export gives an item's status; empty for a slot that holds no item.
inline std::string StatusName(ItemStatus status) {
  switch (status) {
    case ItemStatus::kActive:
      return "active";
    case ItemStatus::kOnOrder:
      return "on_order";
    case ItemStatus::kOnOrderBeingEntered:
      return "being_ordered";
    case ItemStatus::kDeleted:
      return "deleted";
    default:
      return "";
  }
}

}  // namespace qs
