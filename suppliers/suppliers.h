// The supplier subsystem's screens and where each one leads next. SupplierScreen is a
// dispatcher: every screen returns the next step instead of calling it, so the stack never
// grows however long the operator works on suppliers.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "console/system.h"
#include "model/supplier_store.h"
#include "storage/records.h"
#include "text/locations.h"

namespace qs {

// The supplier screen, from the main menu.
void SupplierScreen(System& sys);

enum class SupplierStep {
  kSearch,         // the supplier listing screen with its search prompt
  kLookup,         // read the searched supplier: record screen or new listing screen
  kRecordScreen,   // the supplier record screen of the record in hand
  kNewListing,     // the new listing screen, entry dialogue in new-entry mode
  kEdit,           // the entry dialogue in edit mode over the record screen
  kDeletion,       // the deletion question over the record screen
  kMasterListing,  // the supplier master listing, screen or printer
  kMainMenu,       // back to the main menu
};

// What the screens share from one search until the operator is back at the search prompt.
struct SupplierSession {
  std::string search;  // the search text as typed; read again when the record is written
  float number = 0;    // its numeric value, shown in the headings
  long record = 0;     // the number rounded: the record number in SUPPLIER.DAT
  SupplierRecord rec{};
};

// Draws the supplier listing screen and applies the search text rules.
SupplierStep SupplierSearch(System& sys, SupplierSession& s);
// Reads the searched record; a number in use shows its record screen, a free one the new
// listing screen.
SupplierStep SupplierLookup(System& sys, SupplierSession& s);
SupplierStep SupplierRecordScreen(System& sys, SupplierSession& s);
SupplierStep SupplierDeletion(System& sys, SupplierSession& s);
SupplierStep NewSupplierListing(System& sys, SupplierSession& s);
SupplierStep SupplierEdit(System& sys, SupplierSession& s);
// The master listing; every way out leads back to the search prompt.
SupplierStep SupplierMasterListing(System& sys);

// True when the record holds a supplier in use.
inline bool InUse(const SupplierRecord& rec) {
  return IsActive(rec);
}

// The three lines of a supplier's block, the same on the screen and on the printer.
std::array<std::string, 3> SupplierBlock(long number, const SupplierRecord& rec);
// 79 dashes: the rule under titles and between blocks.
std::string SupplierRule();

// From `number` on, the next supplier in use; false when the numbers ran out.
bool FindNextInUse(Stock& stock, long& number, SupplierRecord& rec);

// What the screen does while the listing prints (either may be empty): each supplier as it
// is printed, and between two pages.
struct SupplierPrinting {
  std::function<void(long number, const SupplierRecord& rec)> printed;
  std::function<void()> next_page;
};

// The printed supplier master listing, every page of it, to the printer's end. True when
// the numbers ran out on the last page (the listing then ends without its completion).
bool PrintSupplierListing(System& sys, const SupplierPrinting& progress);

}  // namespace qs
