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

void ShowProgress(System& sys, long number, const SupplierRecord& rec) {
  WriteNumber(sys, static_cast<float>(number));
  sys.screen.Tab(6);
  Write(sys, Field(rec.SNAME), true);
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
  DrawListingPage(sys);
  if (hard_copy) {
    const SupplierPrinting progress{
        [&sys](long number, const SupplierRecord& rec) { ShowProgress(sys, number, rec); },
        [&sys] { DrawListingPage(sys); }};
    // The numbers ran out on the last page: back without a completion message.
    if (PrintSupplierListing(sys, progress)) return SupplierStep::kSearch;
    ShowCompletion(sys);
    return SupplierStep::kSearch;
  }
  long number = 1;
  int shown = 0;
  for (;;) {
    SupplierRecord rec;
    if (!FindNextInUse(sys, number, rec)) break;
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
  ShowCompletion(sys);
  return SupplierStep::kSearch;
}

}  // namespace qs
