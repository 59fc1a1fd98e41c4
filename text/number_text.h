// Numbers as the system writes and reads them: the number text of a single-precision
// value, reading a number out of a field, the number display and the print masks.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// Leading blank (or minus), no zero before the point, at most seven significant digits
// (exact rounding, halves away from zero), exponent form beyond.
std::string NumberText(float value);

// The number display: the number text followed by one blank.
std::string NumberDisplay(float value);

// The number text without its leading blank (as the text files hold numbers).
std::string BareNumberText(float value);

// Reads a number from a field: blanks skipped wherever they stand, an optional sign, digits,
// decimal point and exponent; stops at the first character that cannot continue the number.
// No digits read as 0. A value too large for single precision fails with overflow (6).
float ReadNumber(std::string_view field);

// A single-precision result: the value computed at double precision, then rounded to single
// (for a sum or product of two single values that is the single arithmetic's own result). A result
// the format cannot hold (beyond its range, or not a number) fails with overflow (6) at `location`,
// so that it is never shown, printed or filed.
float SingleResult(double value, int location);

// Writes value through one of the masks "##", "#######", "$$######.##", ...; a number that
// does not fit is written in full after a "%".
std::string MaskNumber(std::string_view mask, float value);

}  // namespace qs
