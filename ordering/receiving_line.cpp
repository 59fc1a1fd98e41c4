// The receiving screen of one order line: a receipt (full, partial or over-shipment) or
// the deletion of the line, and the release of the item once no open line names it.
#include <string>

#include "core/console.h"
#include "core/number_text.h"
#include "core/records.h"
#include "ordering/receiving_state.h"

namespace qs {

namespace {

// The chosen line: its slot (the value of LITEM, kept as read) and its records.
struct Chosen {
  float slot = 0;
  RecordNumber record = 0;  // the slot as a record number of the item files
  RecordNumber line = 0;    // the OPENPO.DAT record of the order line; 0 when not found
  ItemRecord item;
};

// The first line of the order naming the slot, open or not, anywhere in the file.
RecordNumber FindOrderLine(System& sys, float sought, float slot) {
  OpenOrderLine line;
  for (RecordNumber pos = 1; !sys.openpo.Get(pos, line); ++pos) {
    if (ReadNumber(Field(line.LPONO)) == sought && ReadNumber(Field(line.LITEM)) == slot) {
      return pos;
    }
  }
  return 0;
}

// The item goes back to active only when no open line of any order still names it.
void Release(System& sys, Chosen& c) {
  OpenOrderLine line;
  for (RecordNumber pos = 1; !sys.openpo.Get(pos, line); ++pos) {
    if (Status(line.LSTAT) == 'A' && ReadNumber(Field(line.LITEM)) == c.slot) return;
  }
  c.item.STAT[0] = 'A';
  sys.invent.Put(c.record, c.item);
}

void CloseLine(System& sys, RecordNumber record, OpenOrderLine& line) {
  line.LSTAT[0] = ' ';
  sys.openpo.Put(record, line);
}

// True when the receiving screen is to be shown again for the same line.
bool PostReceipt(System& sys, Chosen& c, float received) {
  ItemDetailRecord detail;
  sys.invent2.Get(c.record, detail);
  const double ytd_before = ReadNumber(Field(detail.YTD));
  const double soh_before = ReadNumber(Field(detail.SOH));
  const float year_to_date = SingleResult(ytd_before + received, 5404);
  const float on_hand = SingleResult(soh_before + received, 5405);
  const std::string ytd_text = NumberText(year_to_date);
  const std::string soh_text = NumberText(on_hand);
  // A cut number text would read back as a tenth of the value.
  if (soh_text.size() > sizeof detail.SOH || ytd_text.size() > sizeof detail.YTD) {
    WriteAt(sys, 14, 9, "QUANTITY TOO LARGE: ON HAND OR YEAR-TO-DATE TOTAL WOULD NOT FIT!");
    Pause(sys, 2500);
    return true;
  }
  sys.screen.LineBreak();
  sys.screen.LineBreak();
  Write(sys, received > 1 ? "ITEMS RECEIVED  >>" : "ITEM RECEIVED  >>");
  WriteNumber(sys, received, true);
  ClearAt(sys, 23, 1, 77);
  const char answer = ConfirmPrompt(sys);
  if (answer == 'N' || answer == 'n') return true;

  SetRight(detail.YTD, ytd_text);
  SetRight(detail.SOH, soh_text);
  sys.invent2.Put(c.record, detail);

  OpenOrderLine line;
  sys.openpo.Get(c.line, line);
  const float outstanding = ReadNumber(Field(line.LQTY));
  if (received == outstanding) {
    WriteAt(sys, 14, 25, "FULL SHIPMENT OF THIS ITEM!");
    Pause(sys, 2500);
    CloseLine(sys, c.line, line);
  } else if (received < outstanding) {
    WriteAt(sys, 14, 25, "PARTIAL SHIPMENT OF THIS ITEM!");
    Pause(sys, 2500);
    SetLeft(line.LQTY, NumberText(outstanding - received));
    sys.openpo.Put(c.line, line);
  } else {
    // An over-shipment is taken in whole and the line is done with.
    WriteAt(sys, 14, 27, "OVERSHIPMENT OF THIS ITEM!");
    Pause(sys, 2500);
    CloseLine(sys, c.line, line);
  }
  Release(sys, c);
  return false;
}

// True when the receiving screen is to be shown again for the same line.
bool DeleteLine(System& sys, Chosen& c) {
  sys.screen.LineBreak();
  sys.screen.Tab(20);
  Write(sys, "DO YOU WANT THIS ITEM DELETED  ? ");
  const int key = GetKey(sys);
  if (key == 'N') {
    Write(sys, "N", true);
    return true;
  }
  if (key != 'Y') return false;
  Write(sys, "Y", true);
  // Nothing arrived: quantities and totals stay as they are.
  OpenOrderLine line;
  sys.openpo.Get(c.line, line);
  CloseLine(sys, c.line, line);
  Release(sys, c);
  return false;
}

void NotFound(System& sys) {
  sys.screen.LineBreak();
  Write(sys, "...Item Not Found!", true);
  sys.screen.LineBreak();
  Write(sys, "<RETURN>");
  ReturnPause(sys);
}

// True when the receiving screen is to be shown again for the same line.
bool ReceiveOnce(System& sys, const ReceivingState& st, Chosen& c) {
  ItemDetailRecord detail;
  sys.invent.Get(c.record, c.item);
  sys.invent2.Get(c.record, detail);
  c.line = FindOrderLine(sys, st.sought, c.slot);
  if (c.line == 0) {
    NotFound(sys);
    return false;
  }
  sys.screen.Clear();
  WriteAt(sys, 2, 1, "ITEM               >> ");
  WriteAt(sys, 2, 25, Field(c.item.ITEM));
  WriteAt(sys, 4, 1, "MODEL#/TYPE        >> ");
  WriteAt(sys, 4, 25, Field(detail.TYP));
  WriteAt(sys, 23, 10, "DELETE = Delete Item");
  WriteAt(sys, 23, 45, "Ret = Just Looking");
  WriteAt(sys, 10, 20, "HOW MANY ITEMS RECEIVED THIS ORDER  ? ");
  const std::string answer = ReadLine(sys);
  if (answer == "DELETE") return DeleteLine(sys, c);
  const float received = ReadNumber(answer);
  if (received <= 0) return false;
  return PostReceipt(sys, c, received);
}

}  // namespace

void ReceiveLine(System& sys, const ReceivingState& st, std::size_t item) {
  Chosen c;
  c.slot = ReadNumber(st.listed[item - 1]);
  c.record = WholeNumber(c.slot, 5402);
  while (ReceiveOnce(sys, st, c)) {
  }
}

}  // namespace qs
