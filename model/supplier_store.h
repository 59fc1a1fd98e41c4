// The suppliers: SUPPLIER.DAT, one record per supplier number.
#pragma once

#include <string>

#include "model/item_status.h"
#include "model/stock.h"
#include "storage/records.h"

namespace qs {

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
