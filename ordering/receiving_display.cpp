// The purchase-order display of receiving: the heading, the open lines of the order whose
// items are on order, 15 to a page, the continue prompt and the item prompt.
#include <cmath>
#include <optional>
#include <string>

#include "console/console.h"
#include "model/item_store.h"
#include "model/number_field.h"
#include "model/open_orders.h"
#include "model/supplier_store.h"
#include "ordering/receiving_state.h"
#include "text/locations.h"
#include "text/number_text.h"

namespace qs {

namespace {

constexpr int kLastPageLine = 13;  // page line counter at the 15th line of a page

bool IsOpenMatch(const OpenOrderLine& line, float sought) {
  return IsOpen(line) && IsLineOf(line, sought);
}

void DrawHeading(System& sys, ReceivingState& st, const OpenOrderLine& line) {
  sys.screen.Clear();
  st.page_lines = 0;
  std::string name(sizeof(SupplierRecord::SNAME), ' ');
  std::string phone(sizeof(SupplierRecord::SPHONE), ' ');
  std::string account(sizeof(SupplierRecord::SACCT), ' ');
  const float supplier_no = Number(line.LSUPP);
  // Without a supplier number there is no supplier to show at all.
  if (supplier_no > 0) {
    const SupplierRecord supplier =
        ReadSupplier(sys, WholeNumber(supplier_no, kReceivingSupplierLocation));
    name = Field(supplier.SNAME);
    phone = Field(supplier.SPHONE);
    if (IsActive(supplier)) account = Field(supplier.SACCT);
  }
  WriteAt(sys, 1, 1, "ORDERED:");
  WriteAt(sys, 1, 11, Field(line.LDATE));
  WriteAt(sys, 1, 50, "PURCHASE ORDER:");
  WriteAt(sys, 1, 66, st.po_text);
  WriteAt(sys, 2, 1, "SUPPLIER:");
  WriteAt(sys, 2, 11, name);
  WriteAt(sys, 2, 50, "ACCOUNT #:");
  WriteAt(sys, 2, 61, account);
  WriteAt(sys, 3, 1, "PHONE:");
  WriteAt(sys, 3, 11, phone);
  PaintLabels(sys, {{5, 1, "ITEM #"},
                    {5, 10, "STOCK NUMBER"},
                    {5, 35, "MODEL #/TYPE"},
                    {5, 67, "QTY. ON ORDER"}});
  WriteAt(sys, 6, 1, std::string(80, '-'));
  sys.screen.Locate(7, 1);
}

// Only lines whose item is marked on order may be received.
bool IsOnOrderItem(const ItemRecord& item) {
  return StatusOf(item) == ItemStatus::kOnOrder;
}

void ListLine(System& sys, ReceivingState& st, const OpenOrderLine& line, RecordNumber slot,
              const ItemRecord& item) {
  st.shown = true;
  const ItemDetailRecord detail = ReadDetail(sys, slot);
  st.listed.push_back(Field(line.LITEM));
  WriteNumber(sys, static_cast<float>(st.listed.size()));
  sys.screen.Tab(10);
  Write(sys, Field(item.ITEM));
  sys.screen.Tab(34);
  Write(sys, ":" + Field(detail.TYP));
  sys.screen.Tab(73);
  // A quantity rewritten by a partial receipt carries the blank of its number text.
  const std::string quantity = Field(line.LQTY);
  Write(sys, quantity[0] == ' ' ? quantity.substr(1) : quantity, true);
}

DisplayResult Consult(System& sys) {
  Write(sys, "CONSULT FACTORY, INTERNAL SN(OP)!");
  ReadLine(sys);
  return {DisplayEnd::kConsult};
}

// The item prompt; `answer` is one already typed at the continue prompt.
DisplayResult ChooseItem(System& sys, const ReceivingState& st, std::optional<std::string> answer) {
  const float last = static_cast<float>(st.listed.size());
  for (;;) {
    if (!answer) {
      sys.screen.Locate(23, 26);
      sys.screen.Beep();
      Write(sys, "ENTER ITEM # TO RECEIVE:  ");
      answer = ReadLine(sys);
    }
    const float number = ReadNumber(*answer);
    answer.reset();
    if (number == 0) return {DisplayEnd::kStartOver};
    const float item = std::round(number);
    // Every number that names no listed line is refused, fractions and negatives too.
    if (number >= last + 1 || item < 1 || item > last) {
      ClearAt(sys, 23, 52, 15);
      continue;
    }
    return {DisplayEnd::kChosen, static_cast<std::size_t>(item)};
  }
}

}  // namespace

// The main scan looks for the order's open lines; the line scan, started at the first of
// them and again after a line that cannot be listed, finds the next line to list. Both run
// to the end of the file, so lines placed far out in it are still received.
DisplayResult ShowPurchaseOrder(System& sys, ReceivingState& st) {
  st.cursor = 1;
  st.shown = false;
  bool line_scan = false;
  OpenOrderLine line;
  for (;;) {
    if (ReadOrderLine(sys, st.cursor, line)) {
      if (line_scan) return Consult(sys);
      break;
    }
    if (!IsOpenMatch(line, st.sought)) {
      ++st.cursor;
      continue;
    }
    if (!st.shown && !line_scan) {
      DrawHeading(sys, st, line);
      st.listed.clear();
      st.cursor = 1;
      line_scan = true;
      continue;
    }
    // The line's slot is read once, for both of its records.
    const RecordNumber slot = SlotOfLine(line, kReceivingListedSlotLocation);
    const ItemRecord item = ReadItem(sys, slot);
    if (!IsOnOrderItem(item)) {
      ++st.cursor;
      line_scan = true;
      continue;
    }
    ListLine(sys, st, line, slot, item);
    line_scan = false;
    if (st.page_lines <= kLastPageLine) {
      ++st.page_lines;
      ++st.cursor;
      continue;
    }
    WriteAt(sys, 23, 24, "ENTER ITEM # OR <RETURN> TO CONTINUE  ");
    std::string answer = ReadLine(sys);
    if (!answer.empty()) return ChooseItem(sys, st, std::move(answer));
    ++st.cursor;
    DrawHeading(sys, st, line);
  }
  if (!st.shown) return {DisplayEnd::kStartOver};
  return ChooseItem(sys, st, std::nullopt);
}

}  // namespace qs
