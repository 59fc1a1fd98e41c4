// Reading and writing supplier records.
#include "model/supplier_store.h"

namespace qs {

SupplierRecord ReadSupplier(Stock& stock, RecordNumber number) {
  SupplierRecord supplier;
  stock.supplier.Get(number, supplier);
  return supplier;
}

void WriteSupplier(Stock& stock, RecordNumber number, const SupplierRecord& supplier) {
  stock.supplier.Put(number, supplier);
}

void FillSupplier(SupplierRecord& supplier, const SupplierText& text) {
  SetLeft(supplier.SNAME, text.name);
  SetLeft(supplier.SADDR, text.addr);
  SetLeft(supplier.SCITY, text.city);
  SetLeft(supplier.SZIP, text.zip);
  SetLeft(supplier.SPHONE, text.phone);
  SetLeft(supplier.SACCT, text.acct);
  // Entering over a deleted number puts it back in use through this status.
  SetActive(supplier, true);
}

void EnterSupplier(Stock& stock, RecordNumber number, SupplierRecord& supplier,
                   const SupplierText& text) {
  // The caller's record is changed before the write, so it holds the new texts even when the write
  // fails.
  FillSupplier(supplier, text);
  WriteSupplier(stock, number, supplier);
}

// The whole record is written back, so `supplier` must already hold what was read for this number;
// another record's texts would replace the old ones.
void DeleteSupplier(Stock& stock, RecordNumber number, SupplierRecord& supplier) {
  SetActive(supplier, false);
  WriteSupplier(stock, number, supplier);
}

}  // namespace qs
