// The suppliers: SUPPLIER.DAT, one record per supplier number.
#pragma once

#include <string>

#include "model/item_status.h"
#include "model/stock.h"
#include "storage/records.h"

namespace qs {

// Supplier numbers run from 1 to the installation's SUPPMAX: the supplier screen reaches no
// other, and an item takes none above it.
inline bool WithinSupplierNumbers(float number, float suppmax) {
  return number <= suppmax;
}

SupplierRecord ReadSupplier(Stock& stock, RecordNumber number);
void WriteSupplier(Stock& stock, RecordNumber number, const SupplierRecord& supplier);

// The texts of a supplier as entered.
struct SupplierText {
  std::string name, addr, city, zip, phone, acct;
};
// The supplier's texts (each cut to its field) and status "in use" set in the record.
void FillSupplier(SupplierRecord& supplier, const SupplierText& text);
// FillSupplier, and the record written at `number`.
void EnterSupplier(Stock& stock, RecordNumber number, SupplierRecord& supplier,
                   const SupplierText& text);
// Only the status goes: the old text stays in the file until a new entry overwrites it.
void DeleteSupplier(Stock& stock, RecordNumber number, SupplierRecord& supplier);

}  // namespace qs
