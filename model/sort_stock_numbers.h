// The sorted copy of the stock numbers and the shell sort that fills it, shared by the
// item reports and the alphabetical removal walk.
#pragma once

#include <string>
#include <string_view>

#include "model/slot_table.h"
#include "model/stock.h"

namespace qs {

// Positions from 0; the sort fills 1 to ItemCount and never writes position 0, which the
// alphabetical walk relies on staying empty.
using SortedStockNumbers = SlotTable;

// Character codes as unsigned bytes, the first difference deciding; a text that is the
// beginning of a longer one is the smaller. Below, equal or above zero like strcmp.
int CompareText(std::string_view a, std::string_view b);

// Copies StockIndex 1..ItemCount into `sorted` and puts them in ascending order.
void SortStockNumbers(const Stock& stock, SortedStockNumbers& sorted);

}  // namespace qs
