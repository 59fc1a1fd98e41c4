// The supplier screen, choice 5 of the main menu: runs the supplier screens one step at a
// time until the operator leaves for the main menu.
#include "console/steps.h"
#include "suppliers/suppliers.h"

namespace qs {

void SupplierScreen(System& sys) {
  SupplierSession session;
  RunSteps<SupplierStep, SupplierSession>(
      sys, session, SupplierStep::kSearch, {SupplierStep::kMainMenu},
      {{SupplierStep::kSearch, SupplierSearch},
       {SupplierStep::kLookup, SupplierLookup},
       {SupplierStep::kRecordScreen, SupplierRecordScreen},
       {SupplierStep::kNewListing, NewSupplierListing},
       {SupplierStep::kEdit, SupplierEdit},
       {SupplierStep::kDeletion, SupplierDeletion},
       {SupplierStep::kMasterListing,
        [](System& s, SupplierSession&) { return SupplierMasterListing(s); }}});
}

}  // namespace qs
