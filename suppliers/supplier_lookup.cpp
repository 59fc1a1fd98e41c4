// The supplier listing screen: the search prompt, the rules that turn the search text into
// the next step, and the lookup of the searched supplier number.
#include "console/console.h"
#include "model/supplier_store.h"
#include "suppliers/suppliers.h"
#include "text/number_text.h"

namespace qs {

namespace {

void DrawSearchScreen(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 1, 29, "SUPPLIER LISTING");
  WriteAt(sys, 3, 13, "YOUR MAXIMUM NUMBER OF SUPPLIERS MUST NOT EXCEED >> ");
  WriteNumber(sys, sys.machine.SUPPMAX);
  KeyBar(sys, 23, {{10, "M = Master Listing"}, {52, "Ret = Quit"}});
  WriteAt(sys, 12, 23, "ENTER SUPPLIER # TO SEARCH:  ");
}

}  // namespace

SupplierStep SupplierSearch(System& sys, SupplierSession& s) {
  DrawSearchScreen(sys);
  s.search = ReadLine(sys);
  if (s.search == "M") return SupplierStep::kMasterListing;
  s.number = ReadNumber(s.search);
  if (s.number == 0) return SupplierStep::kMainMenu;
  if (!WithinSupplierNumbers(s.number, sys.machine.SUPPMAX)) return SupplierStep::kSearch;
  if (s.number < 0) return SupplierStep::kMasterListing;
  // A value below one half rounds to record 0, which the record file refuses.
  s.record = WholeNumber(s.number, kSearchNumberLocation);
  return SupplierStep::kLookup;
}

SupplierStep SupplierLookup(System& sys, SupplierSession& s) {
  s.rec = ReadSupplier(sys, s.record);
  return InUse(s.rec) ? SupplierStep::kRecordScreen : SupplierStep::kNewListing;
}

}  // namespace qs
