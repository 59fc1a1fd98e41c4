// The numbers of the records: read from a field's text once, through the one reading rule,
// and written back as number text only when the whole text fits the field (a cut number
// text would read back as a tenth of the value or less).
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "storage/records.h"
#include "text/number_text.h"

namespace qs {

template <std::size_t N>
float Number(const char (&field)[N]) {
  return ReadNumber(std::string_view(field, N));
}

// The record a number names when it is taken as a record number (a slot, a supplier), rounded
// to the nearest: 1 to 32767, or 0 when it names none.
inline long RecordNamed(float value) {
  if (!(value >= 0.5f) || value >= 32767.5f) return 0;
  return std::lround(value);
}

enum class Align { kLeft, kRight };

// Writes the number text of `value` into the field; false, with the field unchanged, when
// the text would not fit.
template <std::size_t N>
bool SetNumber(char (&field)[N], float value, Align align = Align::kRight) {
  const std::string text = NumberText(value);
  if (text.size() > N) return false;
  if (align == Align::kLeft) {
    SetLeft(field, text);
  } else {
    SetRight(field, text);
  }
  return true;
}

}  // namespace qs
