// The supplier record screen of a supplier in use, with its selection keys, and the
// deletion question drawn over it.
#include "console/console.h"
#include "suppliers/suppliers.h"

namespace qs {

namespace {

// Shows the record already held in the session and waits for the key that picks the next step, or
// asks before deleting that record. Neither step reads the record again: both rely on
// SupplierLookup or a confirmed entry having set it. A refused deletion leads back to the record
// screen, whose full redraw removes the question.
void DrawRecordScreen(System& sys, const SupplierSession& s) {
  sys.screen.Clear();
  WriteAt(sys, 1, 34, "SUPPLIER # ");
  WriteNumber(sys, s.number);
  const SupplierRecord& r = s.rec;
  const std::string rows[6][2] = {
      {"SUPPLIER:", Field(r.SNAME)}, {"ADDRESS :", Field(r.SADDR)},  {"CITY/ST :", Field(r.SCITY)},
      {"ZIP CODE:", Field(r.SZIP)},  {"PHONE # :", Field(r.SPHONE)}, {"ACCT #  :", Field(r.SACCT)},
  };
  for (int i = 0; i < 6; ++i) {
    WriteAt(sys, 3 + 2 * i, 1, rows[i][0]);
    WriteAt(sys, 3 + 2 * i, 12, rows[i][1]);
  }
  KeyBar(sys, 23, {{6, "D = Delete"}, {32, "E = Edit"}, {55, "RET = Just Looking"}});
  WriteAt(sys, 18, 1, "Your Selection: ");
}

}  // namespace

SupplierStep SupplierRecordScreen(System& sys, SupplierSession& s) {
  DrawRecordScreen(sys, s);
  for (;;) {
    // Other keys fall through and are ignored without a redraw.
    int key = GetKey(sys);
    if (key == 'D') {
      Write(sys, "Delete", true);
      return SupplierStep::kDeletion;
    }
    if (key == 'E') {
      Write(sys, "Edit", true);
      return SupplierStep::kEdit;
    }
    if (IsReturn(sys, key)) return SupplierStep::kSearch;
  }
}

SupplierStep SupplierDeletion(System& sys, SupplierSession& s) {
  WriteAt(sys, 1, 1, "SUPPLIER DELETION");
  // The question is shorter than the key bar on this row, so the bar's end would stay visible
  // behind it.
  ClearAt(sys, 23, 1, 79);
  WriteAt(sys, 23, 1, "ARE YOU SURE YOU WANT THIS SUPPLIER DELETED  ?");
  if (!AskYesNo(sys)) return SupplierStep::kRecordScreen;
  DeleteSupplier(sys, s.record, s.rec);
  return SupplierStep::kSearch;
}

}  // namespace qs
