// Numbers as the commands see them: whether a field's text is a number the program reads
// in full, and a value written as a plain decimal.
#pragma once

#include <string>
#include <string_view>

namespace qs {

enum class NumberForm {
  kEmpty,      // blanks and zero bytes only: reads as 0
  kNumber,     // a number and nothing else
  kTrailing,   // a number followed by other characters, which the program ignores
  kNotNumber,  // no digits: the program reads 0
  kTooLarge,   // beyond single precision: reading it fails with overflow
};

// Classifies the text of a field and gives the value the program reads from it (0 when
// too large). Blanks are skipped wherever they stand, as the program's reading does.
NumberForm ClassifyNumber(std::string_view field, float& value);

// The shortest plain decimal that reads back as the same single-precision value: no
// exponent, no leading blank, "0.5" for one half, "-3" and never "-0".
std::string PlainNumber(float value);

// The number a field shows, as a plain decimal: for a text that reads in full as a number,
// its own digits when they are the shorter way to write the value read (the item screen shows
// 99999999 as typed, where single precision holds 100000000; 12.50 is 12.5), else
// PlainNumber(value), as for 14.289000000000001 from a spreadsheet.
std::string ShownNumber(std::string_view field, float value);

}  // namespace qs
