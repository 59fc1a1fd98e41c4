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

}  // namespace qs
