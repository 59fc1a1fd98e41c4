// The suppliers: SUPPLIER.DAT, one record per supplier number.
#pragma once

#include "model/item_status.h"
#include "model/stock.h"
#include "storage/records.h"

namespace qs {

SupplierRecord ReadSupplier(Stock& stock, RecordNumber number);
void WriteSupplier(Stock& stock, RecordNumber number, const SupplierRecord& supplier);

}  // namespace qs
