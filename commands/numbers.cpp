// Number fields read and written by the commands.
#include "commands/numbers.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "text/failure.h"
#include "text/number_text.h"

namespace qs {

// Judges whether a field's text is one complete number and writes numbers as plain decimals
// without an exponent. ReadNumber supplies the value, and a second walk over the blank-free text
// finds where the number stops. ShownNumber asks for this verdict first, since ExactDecimal stops
// quietly at characters it cannot use, and turns to PlainNumber when the typed digits are
// unsuitable or longer.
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
  // The text is known not to be empty here, so its first character can be read without a bounds
  // check.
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
    // An exponent counts only when it has a digit. For "5E+" both k and first are 3, so i stays on
    // the E and the result is kTrailing.
    if (k > first) i = k;
  }
  return i == text.size() ? NumberForm::kNumber : NumberForm::kTrailing;
}

namespace {

// The digits of a number's text written out without an exponent, or none when the exponent
// would make the text long. Read as the program reads it: blanks skipped anywhere, at most six
// digits of an exponent.
std::optional<std::string> ExactDecimal(std::string_view field) {
  std::string text;
  for (char c : field) {
    if (c != ' ' && c != '\0') text += c;
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  // Counts the digits before the decimal point; -1 means no point has been seen, which also makes
  // a second point end the scan.
  long point = -1;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
    } else if (text[i] == '.' && point < 0) {
      point = static_cast<long>(digits.size());
    } else {
      break;
    }
  }
  if (point < 0) point = static_cast<long>(digits.size());
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::string exp;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exp += text[i++];
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (exp.size() + 1 < 8) exp += text[i];
    }
    long e = std::strtol(exp.c_str(), nullptr, 10);
    // Bounds the zeros that the padding below can add; with none returned, ShownNumber uses
    // PlainNumber.
    if (e > 40 || e < -40) return std::nullopt;
    // The exponent only moves the point. "12.5E-3" has digits 125 and point 2, which becomes -1;
    // one zero is put in front, giving 0.0125. "5E3" goes from point 1 to 4 and gets three zeros
    // behind.
    point += e;
  }
  if (point < 0) {
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  if (point > static_cast<long>(digits.size())) digits.append(point - digits.size(), '0');
  std::string whole = digits.substr(0, static_cast<std::size_t>(point));
  std::string fraction = digits.substr(static_cast<std::size_t>(point));
  // When only zeros are found the search gives npos, and min turns that into the full length, so
  // the whole part becomes empty.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
  if (whole.empty()) whole = "0";
  if (whole == "0" && fraction.empty()) return "0";
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

}  // namespace

std::string ShownNumber(std::string_view field, float value) {
  std::string plain = PlainNumber(value);
  float read = 0;
  if (ClassifyNumber(field, read) != NumberForm::kNumber) return plain;
  std::optional<std::string> exact = ExactDecimal(field);
  // On equal length the typed digits win: text 16777217 with the value 16777216 is shown as
  // 16777217.
  return exact && exact->size() <= plain.size() ? *exact : plain;
}

std::string PlainNumber(float value) {
  if (value == 0) return "0";
  char buf[64];
  // Without a precision to_chars gives the shortest digits that read back the same. Fixed form of
  // the smallest or largest float stays under 50 characters, so the buffer suffices.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

}  // namespace qs
