// The supplier master listing: the hard-copy question, the screen pages of five blocks with
// their pause, and the completion message. The printed pages are in
// supplier_listing_printer.cpp.
#include "console/console.h"
#include "suppliers/suppliers.h"
#include "text/number_text.h"

namespace qs {

namespace {

constexpr int kBlocksPerScreen = 5;

char AskHardCopy(System& sys) {
  WriteAt(sys, 12, 20, "DO YOU WANT A HARD COPY OF SUPPLIERS  ? ");
  return WaitForKey(sys, "YN");
}

void DrawListingPage(System& sys) {
  sys.screen.Clear();
  WriteAt(sys, 1, 29, "SUPPLIER MASTER LISTING", true);
  Write(sys, SupplierRule(), true);
}

// From `number` on, the next supplier in use; false when the numbers ran out.
bool FindNextInUse(System& sys, long& number, SupplierRecord& rec) {
  for (; static_cast<float>(number) <= sys.machine.SUPPMAX; ++number) {
    rec = ReadSupplier(sys, number);
    if (InUse(rec)) return true;
  }
  return false;
}

void ShowCompletion(System& sys) {
  Write(sys, "", true);
  Write(sys, "COMPLETED!", true);
  sys.screen.Tab(10);
  Write(sys, "<RETURN>", true);
  ReturnPause(sys);
}

// True when the operator quits at the pause of a full screen page.
bool QuitAtPause(System& sys) {
  WriteAt(sys, 21, 19, "Press RETURN to continue, or < Q > to QUIT. ");
  return ReadLine(sys) == "Q";
}

}  // namespace

std::string SupplierRule() {
  return std::string(79, '-');
}

std::array<std::string, 3> SupplierBlock(long number, const SupplierRecord& rec) {
  std::string first = MaskNumber("#######", static_cast<float>(number));
  first += "  " + Field(rec.SNAME) + " :" + Field(rec.SADDR);
  std::string second = std::string(9, ' ') + Field(rec.SCITY) + " :" + Field(rec.SZIP) + " :" +
                       Field(rec.SPHONE) + " :" + Field(rec.SACCT);
  return {first, second, SupplierRule()};
}

SupplierStep SupplierMasterListing(System& sys) {
  const bool hard_copy = AskHardCopy(sys) == 'Y';
  long number = 1;
  int page = 1;
  int shown = 0;
  bool printed = false;
  DrawListingPage(sys);
  for (;;) {
    SupplierRecord rec;
    if (!FindNextInUse(sys, number, rec)) break;
    if (hard_copy) {
      PrintSupplierPage(sys, number, page);
      printed = true;
      // The numbers ran out on this page: back without a completion message.
      if (static_cast<float>(number) >= sys.machine.SUPPMAX) {
        sys.printer.End();
        return SupplierStep::kSearch;
      }
      ++page;
      ++number;
      DrawListingPage(sys);
      continue;
    }
    if (shown == kBlocksPerScreen) {
      if (QuitAtPause(sys)) return SupplierStep::kSearch;
      shown = 0;
      DrawListingPage(sys);
      continue;
    }
    for (const std::string& line : SupplierBlock(number, rec)) Write(sys, line, true);
    ++shown;
    ++number;
  }
  if (printed) sys.printer.End();
  ShowCompletion(sys);
  return SupplierStep::kSearch;
}

}  // namespace qs
