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

}  // namespace qs
