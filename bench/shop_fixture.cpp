// The benchmark shop's files.
#include "bench/shop_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "model/data_files.h"
#include "storage/records.h"
#include "storage/text_files.h"

namespace qs::bench {

namespace {

// Copies the record's memory as it stands, so the struct's layout must be the file's layout, byte
// for byte.
template <typename Record>
void Append(std::string& bytes, const Record& r) {
  bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
}

void WriteWhole(const std::filesystem::path& path, std::string bytes) {
  // Rounds up to whole 128-byte blocks: 1000 bytes become 1127 / 128 = 8 blocks, or 1024 bytes,
  // with zeros at the end. A length that is already whole stays.
  bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
  std::ofstream(path, std::ios::binary) << bytes;
}

// Items 1 to 100 are on order (each on ten lines); the rest are in stock.
constexpr int kOnOrder = 100;

}  // namespace

std::string StockNumberOf(int slot) {
  // A multiplier prime to 1000 walks every number once, out of order.
  char text[32];
  // Slot 1 gives PART-0337, slot 2 PART-0674 and slot 3 PART-0011, since 1011 wraps at 1000.
  std::snprintf(text, sizeof text, "PART-%04d", (slot * 337) % 1000);
  return text;
}

void WriteShop(const std::filesystem::path& dir, int item_count) {
  std::filesystem::create_directories(dir);
  InstallationFile m;
  m.CAPACITY = 2000;
  m.COMPANY = "ACME SUPPLY";
  m.STREET = "12 MAIN ST";
  m.CITYST = "SPRINGFIELD, IL";
  m.ZIP = 62701;
  m.PHONE = "555-0100";
  m.SUPPMAX = 99;
  m.RETKEY = 13;
  WriteInstallationFile(dir / kMachineName, m);
  SettingsFile s;
  s.CHKDATE = "12/20/26";
  WriteSettingsFile(dir / kChkName, s);
  // The lines written below use order numbers 1 to 100, so the next one to give out is 101.
  const int next_po = kOpenLines / 10 + 1;
  WriteLpoFile(dir / kLpoName, static_cast<float>(next_po));

  std::string items, details, lines, suppliers;
  for (int slot = 1; slot <= item_count; ++slot) {
    ItemRecord r;
    SetLeft(r.ITEM, StockNumberOf(slot));
    r.STAT[0] = slot <= kOnOrder ? 'O' : 'A';
    SetRight(r.PONO, slot <= kOnOrder ? std::to_string(kOpenLines / 10) : "");
    Append(items, r);
    ItemDetailRecord d;
    SetLeft(d.TYP, "WIDGET TYPE " + std::to_string(slot));
    SetLeft(d.COST, std::to_string(slot % 50 + 1) + ".25");
    SetLeft(d.CCD, "EA");
    SetLeft(d.SELL, std::to_string(slot % 50 + 3) + ".5");
    // Every seventh slot has 2 on hand, under its reorder level of 5; the others have 40 to 69. Of
    // 999 slots 142 are low, and 14 of those are on order, which leaves the 128 items the reorder
    // flow pages through.
    SetRight(d.SOH, std::to_string(slot % 7 == 0 ? 2 : 40 + slot % 30));
    SetRight(d.QTR, "50");
    SetRight(d.ROL, "5");
    SetLeft(d.SUPP, std::to_string(slot % kSuppliers + 1));
    SetLeft(d.YTD, std::to_string(slot % 90));
    Append(details, d);
  }
  // Ten lines make an order, and the items go round every 100 lines. Line k = 999 is item 100 on
  // order 100 from supplier 99 % 20 + 1 = 20; item 1 stands on orders 1, 11, 21 and so on to 91.
  for (int k = 0; k < kOpenLines; ++k) {
    OpenOrderLine l;
    SetLeft(l.LITEM, std::to_string(k % kOnOrder + 1));
    SetLeft(l.LDATE, "12/20/26");
    SetLeft(l.LPONO, std::to_string(k / 10 + 1));
    SetLeft(l.LSUPP, std::to_string(k / 10 % kSuppliers + 1));
    SetLeft(l.LQTY, "12");
    l.LSTAT[0] = 'A';
    Append(lines, l);
  }
  for (int n = 1; n <= kSuppliers; ++n) {
    SupplierRecord r;
    SetLeft(r.SNAME, "SUPPLIER " + std::to_string(n));
    SetLeft(r.SADDR, std::to_string(n) + " MILL ROAD");
    SetLeft(r.SCITY, "DAYTON, OH");
    SetLeft(r.SZIP, "45402");
    SetLeft(r.SPHONE, "555-0199");
    SetLeft(r.SACCT, "AC-" + std::to_string(n));
    r.SSTAT[0] = 'A';
    Append(suppliers, r);
  }
  WriteWhole(dir / "INVENT.DAT", items);
  WriteWhole(dir / "INVENT2.DAT", details);
  WriteWhole(dir / "OPENPO.DAT", lines);
  WriteWhole(dir / "SUPPLIER.DAT", suppliers);
}

std::filesystem::path TempFolder(const char* tag) {
  // mkdtemp writes the final name over the X's, so it needs a string of its own that can be
  // changed. The caller removes the folder.
  std::string tmpl = std::string("/tmp/qsbench-") + tag + "-XXXXXX";
  return ::mkdtemp(tmpl.data());
}

}  // namespace qs::bench
