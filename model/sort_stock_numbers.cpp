// SortStockNumbers: a shell sort with halving gaps over the stock numbers.
#include "model/sort_stock_numbers.h"

#include <algorithm>
#include <utility>

namespace qs {

int CompareText(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void SortStockNumbers(const Stock& sys, SortedStockNumbers& sorted) {
  const long n = sys.ItemCount;
  for (long p = 1; p <= n; ++p) sorted[p] = sys.StockIndex[p];
  // Only a greater entry moves down, so equal stock numbers keep their order.
  for (long gap = n / 2; gap >= 1; gap /= 2) {
    for (long j = 1; j <= n - gap; ++j) {
      for (long i = j; i >= 1 && CompareText(sorted[i], sorted[i + gap]) > 0; i -= gap) {
        std::swap(sorted[i], sorted[i + gap]);
      }
    }
  }
}

}  // namespace qs
