// The record layouts of the four record files, and the field assignment rules
// (left- or right-justified, cut to the field width) that every writer uses.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace qs {

// Record lengths of the record files.
inline constexpr int kItemLen = 25;
inline constexpr int kDetailLen = 74;
inline constexpr int kSupplierLen = 110;
inline constexpr int kOpenLineLen = 31;

// INVENT.DAT: stock number, status letter, latest purchase-order number.
struct ItemRecord {
  char ITEM[18];
  char STAT[1];
  char PONO[6];
};

// INVENT2.DAT: the item's details, stored in their own order.
struct ItemDetailRecord {
  char TYP[30];
  char COST[8];
  char CCD[2];
  char SELL[8];
  char SOH[6];
  char QTR[6];
  char ROL[5];
  char SUPP[2];
  char YTD[7];
};

// SUPPLIER.DAT, addressed by supplier number.
struct SupplierRecord {
  char SNAME[25];
  char SADDR[25];
  char SCITY[17];
  char SZIP[12];
  char SPHONE[20];
  char SACCT[10];
  char SSTAT[1];
};

// OPENPO.DAT (and HOLD.DAT): one purchase-order line.
struct OpenOrderLine {
  char LITEM[6];
  char LDATE[10];
  char LPONO[6];
  char LSUPP[2];
  char LQTY[6];
  char LSTAT[1];
};

static_assert(sizeof(ItemRecord) == kItemLen);
static_assert(sizeof(ItemDetailRecord) == kDetailLen);
static_assert(sizeof(SupplierRecord) == kSupplierLen);
static_assert(sizeof(OpenOrderLine) == kOpenLineLen);

// Left-justified: copied from the first byte, rest blank, cut to the width.
template <std::size_t N>
void SetLeft(char (&field)[N], std::string_view text) {
  std::size_t n = text.size() < N ? text.size() : N;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, ' ', N - n);
}

// Right-justified: blanks in front so the text ends at the last byte; a text
// longer than the field keeps its leftmost characters.
template <std::size_t N>
void SetRight(char (&field)[N], std::string_view text) {
  if (text.size() >= N) {
    std::memcpy(field, text.data(), N);
    return;
  }
  std::size_t pad = N - text.size();
  std::memset(field, ' ', pad);
  std::memcpy(field + pad, text.data(), text.size());
}

// The field's bytes as they stand (zero bytes included).
template <std::size_t N>
std::string Field(const char (&field)[N]) {
  return std::string(field, N);
}

// The status letter as a character (a zero byte for a slot never written).
inline char Status(const char (&stat)[1]) {
  return stat[0];
}

}  // namespace qs
