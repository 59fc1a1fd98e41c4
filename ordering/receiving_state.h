// The working state of one receiving session and the parts it is built from: the
// purchase-order display with its item prompt, and the receipt or deletion of one line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/system.h"

namespace qs {

struct ReceivingState {
  std::string po_text;      // the typed purchase-order number with a blank in front
  float sought = 0;         // its value
  RecordNumber cursor = 1;  // OPENPO.DAT record of the scans
  bool shown = false;       // a line of the purchase order is on the current display
  int page_lines = 0;       // lines listed on the current page
  // The LITEM text of the line listed under item number i + 1 on the current display.
  std::vector<std::string> listed;
};

enum class DisplayEnd {
  kChosen,     // an item number was chosen
  kStartOver,  // back to the open purchase order list
  kConsult,    // the consistency message was shown: back to the main menu
};

struct DisplayResult {
  DisplayEnd end;
  std::size_t item = 0;  // the chosen item number, 1 .. listed.size()
};

// Lists the purchase order's open lines from record 1 in pages of 15 and takes the item
// number of the line to receive.
DisplayResult ShowPurchaseOrder(System& sys, ReceivingState& st);

// The receiving screen for the line listed under `item`, with its receipt or deletion;
// returns when the purchase order is to be displayed again.
void ReceiveLine(System& sys, const ReceivingState& st, std::size_t item);

}  // namespace qs
