// Number fields read and written by the commands.
#include "commands/numbers.h"

#include <charconv>

#include "storage/failure.h"
#include "storage/number_text.h"

namespace qs {

// Decides how much of a field's text is a number, and turns a value back into plain decimal text.
// ClassifyNumber takes the value from ReadNumber, then scans a blank-free copy of the text only to
// choose the form. Characters the scan leaves over after a number make it kTrailing.
NumberForm ClassifyNumber(std::string_view field, float& value) {
  value = 0;
  std::string text;
  for (char c : field) {
    if (c != ' ') text += c;
  }
  while (!text.empty() && text.back() == '\0') text.pop_back();
  if (text.empty()) return NumberForm::kEmpty;
  try {
    value = ReadNumber(field);
  } catch (const Failure&) {
    value = 0;
    return NumberForm::kTooLarge;
  }
  // The same grammar as the reading: sign, digits with at most one point, an exponent.
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return NumberForm::kNotNumber;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    std::size_t first = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    // An exponent counts only with a digit after it: "1E+" stops at the E and is kTrailing, while
    // "1E+5" is scanned to its end.
    if (k > first) i = k;
  }
  return i == text.size() ? NumberForm::kNumber : NumberForm::kTrailing;
}

std::string PlainNumber(float value) {
  // Negative zero also equals 0, so it never reaches to_chars, which would keep its sign.
  if (value == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

}  // namespace qs
