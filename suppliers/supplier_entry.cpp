// The entry dialogue of a supplier, in new-entry mode under a free number and in edit mode
// over the record screen, and the write of a confirmed entry.
#include <string>

#include "console/console.h"
#include "suppliers/suppliers.h"
#include "text/number_text.h"

namespace qs {

namespace {

// One prompt and its typed line, then an empty line. In edit mode an empty line keeps the
// stored text, so a field can be replaced but never cleared.
std::string Entry(System& sys, const char* prompt, bool edit, const std::string& stored) {
  Write(sys, prompt);
  std::string line = ReadLine(sys, true);
  Write(sys, "", true);
  if (edit && line.empty()) return stored;
  return line;
}

SupplierStep EntryDialogue(System& sys, SupplierSession& s, bool edit) {
  const SupplierRecord& r = s.rec;
  SupplierText v;
  sys.screen.Locate(3, 1);
  v.name = Entry(sys, "SUPPLIER : ", edit, Field(r.SNAME));
  if (v.name.empty()) return SupplierStep::kSearch;
  v.addr = Entry(sys, "ADDRESS  : ", edit, Field(r.SADDR));
  v.city = Entry(sys, "CITY/ST. : ", edit, Field(r.SCITY));
  v.zip = Entry(sys, "ZIP CODE : ", edit, Field(r.SZIP));
  v.phone = Entry(sys, "PHONE #  : ", edit, Field(r.SPHONE));
  v.acct = Entry(sys, "ACCOUNT #: ", edit, Field(r.SACCT));
  WriteAt(sys, 23, 1, "Is Info Correct  ? ");
  if (!AskYesNo(sys)) return SupplierStep::kLookup;
  s.record = WholeNumber(ReadNumber(s.search), kWriteNumberLocation);
  EnterSupplier(sys, s.record, s.rec, v);
  return SupplierStep::kRecordScreen;
}

}  // namespace

SupplierStep NewSupplierListing(System& sys, SupplierSession& s) {
  sys.screen.Clear();
  WriteAt(sys, 1, 1, "NEW LISTING...");
  WriteAt(sys, 2, 36, "SUPPLIER #");
  WriteNumber(sys, s.number);
  return EntryDialogue(sys, s, false);
}

SupplierStep SupplierEdit(System& sys, SupplierSession& s) {
  ClearAt(sys, 23, 1, 79);
  WriteAt(sys, 23, 36, " EDITING ");
  return EntryDialogue(sys, s, true);
}

}  // namespace qs
