// SUPPLIER.DAT fixtures for the supplier tests: record bytes from field texts, and a file
// holding records at chosen supplier numbers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "storage/records.h"
#include "tests/support/harness.h"

namespace qs::test {

// A supplier whose texts carry its number, so every block is told apart.
inline SupplierText NumberedSupplier(int n) {
  std::string k = std::to_string(n);
  return {"SUPPLIER " + k, k + " MILL ROAD", "TOWN " + k, "6" + k, "555-01" + k, "AC" + k};
}

// The bytes of SUPPLIER.DAT holding these records, zero bytes elsewhere, whole blocks.
inline std::string SupplierFile(const std::map<int, std::string>& records) {
  std::string bytes;
  for (const auto& [n, rec] : records) {
    std::size_t at = static_cast<std::size_t>(n - 1) * kSupplierLen;
    if (bytes.size() < at + kSupplierLen) bytes.resize(at + kSupplierLen, '\0');
    bytes.replace(at, kSupplierLen, rec);
  }
  return Blocks(bytes);
}

}  // namespace qs::test
