// The supplier screen, choice 5 of the main menu: runs the supplier screens one step at a
// time until the operator leaves for the main menu.
#include "suppliers/suppliers.h"

namespace qs {

namespace {

SupplierStep RunStep(System& sys, SupplierSession& s, SupplierStep step) {
  switch (step) {
    case SupplierStep::kSearch:
      return SupplierSearch(sys, s);
    case SupplierStep::kLookup:
      return SupplierLookup(sys, s);
    case SupplierStep::kRecordScreen:
      return SupplierRecordScreen(sys, s);
    case SupplierStep::kNewListing:
      return NewSupplierListing(sys, s);
    case SupplierStep::kEdit:
      return SupplierEdit(sys, s);
    case SupplierStep::kDeletion:
      return SupplierDeletion(sys, s);
    case SupplierStep::kMasterListing:
      return SupplierMasterListing(sys);
    case SupplierStep::kMainMenu:
      break;
  }
  return SupplierStep::kMainMenu;
}

}  // namespace

void SupplierScreen(System& sys) {
  SupplierSession session;
  SupplierStep step = SupplierStep::kSearch;
  while (step != SupplierStep::kMainMenu) step = RunStep(sys, session, step);
}

}  // namespace qs
