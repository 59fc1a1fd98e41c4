// Turning the bytes a terminal sends into the program's keys: Enter, Backspace, PC
// characters from UTF-8 or the locale's own charset, and arrow or function keys read whole
// as a key no prompt accepts.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "terminal/charset.h"

namespace qs {

// The bytes decoded into nothing the program uses (a character the PC has no form for).
inline constexpr int kNoKey = -1;
inline constexpr int kEscapeKey = 27;

struct DecodedKey {
  int key;           // a key code of console/io.h, or kNoKey
  std::size_t used;  // bytes taken; 0: the bytes so far begin a key that is not complete
};

// Decodes the first key of `bytes`. With `complete` no more bytes are coming soon, so an
// ESC on its own is the Escape key and a cut-off sequence is taken as it stands. Bytes from
// 0x80 up are characters of `charset` (UTF-8 when none is given).
DecodedKey DecodeKey(std::string_view bytes, bool complete, const Charset* charset = nullptr);

// Every key of a byte sequence that has fully arrived.
std::vector<int> DecodeKeys(std::string_view bytes, const Charset* charset = nullptr);

}  // namespace qs
