// Number text, number reading and print masks.
#include "text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

// Adds one to the decimal digit string at its last digit; returns true when it carried out
// of the first digit (the string then is all zeros and a "1" belongs in front).
bool IncrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
      continue;
    }
    ++digits[i];
    return false;
  }
  return true;
}

}  // namespace

std::string NumberText(float value) {
  if (value == 0.0f || std::isnan(value)) return " 0";
  std::string sign = value < 0 ? "-" : " ";
  if (std::isinf(value)) return sign + "1.701412E+38";
  // A whole number of up to seven digits is its own text; the exact expansion below costs
  // microseconds, and counts and quantities are shown by the thousand.
  float whole = std::fabs(value);
  if (whole < 1e7f && whole == std::trunc(whole)) {
    return sign + std::to_string(static_cast<long>(whole));
  }
  // The leading digits of the exact decimal expansion of the single value (a double holds
  // it exactly). Eighteen digits are enough unless their rounding carried into the first
  // eight, which leaves nine zeros after them: then the whole expansion is written out.
  char buf[160];
  double exact = std::fabs(static_cast<double>(value));
  std::snprintf(buf, sizeof buf, "%.17e", exact);
  if (std::string_view(buf + 9, 9) == "000000000") {
    std::snprintf(buf, sizeof buf, "%.120e", exact);
  }
  std::string all;
  all += buf[0];
  const char* p = buf + 2;  // past "d."
  while (*p >= '0' && *p <= '9') all += *p++;
  int exp10 = std::atoi(p + 1);
  // Seven significant digits, halves away from zero: the eighth digit decides.
  std::string digits = all.substr(0, 7);
  if (all.size() > 7 && all[7] >= '5') {
    if (IncrementDigits(digits)) {
      digits = "1000000";
      ++exp10;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int nd = static_cast<int>(digits.size());
  int decimals = nd - 1 - exp10;  // digits needed after the point
  if (exp10 >= 7 || decimals > 7) {
    std::string out = sign + digits.substr(0, 1);
    if (nd > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return out + e;
  }
  if (exp10 < 0)
    return sign + "." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
  std::string out = sign;
  if (nd <= exp10 + 1) {
    out += digits + std::string(static_cast<std::size_t>(exp10 + 1 - nd), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(exp10) + 1) + "." +
           digits.substr(static_cast<std::size_t>(exp10) + 1);
  }
  return out;
}

std::string NumberDisplay(float value) {
  return NumberText(value) + " ";
}

std::string BareNumberText(float value) {
  std::string t = NumberText(value);
  return t[0] == ' ' ? t.substr(1) : t;
}

namespace {

// A whole number of at most seven digits (what nearly every field holds, read by the million
// in the scans of the open-order file) is exact in single precision: it is read here without
// the general conversion. Anything else is left to it (false).
bool ReadWholeQuickly(std::string_view field, float& value) {
  std::size_t i = 0;
  auto skip = [&] {
    while (i < field.size() && field[i] == ' ') ++i;
  };
  skip();
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long whole = 0;
  int digits = 0;
  for (;;) {
    skip();
    if (i == field.size() || field[i] < '0' || field[i] > '9') break;
    if (++digits > 7) return false;
    whole = whole * 10 + (field[i++] - '0');
  }
  if (i < field.size() && (field[i] == '.' || field[i] == 'E' || field[i] == 'e')) return false;
  // No digits at all reads as 0, whatever the sign.
  value = digits == 0 ? 0.0f : negative ? -static_cast<float>(whole) : static_cast<float>(whole);
  return true;
}

}  // namespace

float ReadNumber(std::string_view field) {
  if (float quick; ReadWholeQuickly(field, quick)) return quick;
  // Gather the characters of the number, blanks dropped, then convert the clean text.
  std::string clean;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < field.size() && field[i] == ' ') ++i;
  };
  auto at = [&](std::size_t k) { return k < field.size() ? field[k] : '\0'; };
  skip();
  if (at(i) == '+' || at(i) == '-') clean += field[i++];
  bool digits = false, point = false;
  for (;;) {
    skip();
    char c = at(i);
    if (c >= '0' && c <= '9') {
      clean += c;
      digits = true;
      ++i;
    } else if (c == '.' && !point) {
      clean += c;
      point = true;
      ++i;
    } else {
      break;
    }
  }
  if (!digits) return 0.0f;
  skip();
  if (at(i) == 'E' || at(i) == 'e') {
    std::size_t k = i + 1;
    std::string exp = "e";
    while (at(k) == ' ') ++k;
    if (at(k) == '+' || at(k) == '-') exp += field[k++];
    bool exp_digits = false;
    for (;;) {
      while (at(k) == ' ') ++k;
      char c = at(k);
      if (c < '0' || c > '9') break;
      if (exp.size() < 8) exp += c;  // an absurd exponent is still absurd with 6 digits
      exp_digits = true;
      ++k;
    }
    if (exp_digits) clean += exp;
  }
  double d = std::strtod(clean.c_str(), nullptr);
  float f = static_cast<float>(std::strtof(clean.c_str(), nullptr));
  if (std::isinf(f) || std::fabs(d) > 3.4028234663852886e38)
    throw Failure(kOverflow, kNumberReadLocation);
  return f;
}

float SingleResult(double value, int location) {
  // Halfway between the largest single and 2^128: from here on the rounding gives infinity.
  constexpr double kRoundsToInfinity = 0x1.ffffffp127;
  if (!(std::fabs(value) < kRoundsToInfinity)) throw Failure(kOverflow, location);
  return static_cast<float>(value);
}

std::string MaskNumber(std::string_view mask, float value) {
  bool dollars = mask.substr(0, 2) == "$$";
  std::size_t point = mask.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mask.size() - point - 1);
  // A whole number under a mask without decimals (order numbers, slots and quantities, shown
  // by the thousand in the long lists) is written straight from its digits: the text the
  // general rule below gives it, which has nothing to round, without building it in pieces.
  // Below 2^24 every whole number is exact in single precision.
  if (decimals == 0 && !dollars && std::fabs(value) < 16777216.0F && value == std::trunc(value)) {
    char digits[16];
    char* end =
        std::to_chars(digits, digits + sizeof digits, static_cast<long>(std::fabs(value))).ptr;
    const std::size_t len = static_cast<std::size_t>(end - digits) + (value < 0 ? 1 : 0);
    std::string out = len > mask.size() ? "%" : std::string(mask.size() - len, ' ');
    if (value < 0) out += '-';
    out.append(digits, end);
    return out;
  }
  // The shortest decimal form that reads back as the same single, then rounded halves away
  // from zero to the mask's decimals.
  char buf[128];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  std::string text(buf, res.ptr);
  std::size_t dot = text.find('.');
  std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
  bool up =
      static_cast<int>(frac.size()) > decimals && frac[static_cast<std::size_t>(decimals)] >= '5';
  frac.resize(static_cast<std::size_t>(decimals), '0');
  if (up) {
    std::string joined = whole + frac;
    if (IncrementDigits(joined)) joined = "1" + joined;
    whole = joined.substr(0, joined.size() - frac.size());
    frac = joined.substr(joined.size() - frac.size());
  }
  std::size_t first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "0" : whole.substr(first);
  std::string body = value < 0 ? "-" : "";
  if (dollars) {
    body += "$" + (whole == "0" ? std::string() : whole);
  } else {
    body += whole;
  }
  if (decimals > 0) body += "." + frac;
  if (body.size() > mask.size()) return "%" + body;
  return std::string(mask.size() - body.size(), ' ') + body;
}

}  // namespace qs
