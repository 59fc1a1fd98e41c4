// The PC character set (code page 437) and its Unicode glyphs: how each of the 256 PC
// characters is drawn in a UTF-8 terminal, and which PC character a typed one stands for.
#pragma once

#include <string>

namespace qs {

// The UTF-8 bytes of the glyph drawn for a PC character. 0x00 is drawn as a blank, the
// control range as the PC's own symbols, so no data byte ever reaches the terminal as a
// control code.
std::string Cp437Glyph(unsigned char c);
// The code point of that glyph.
char32_t Cp437CodePoint(unsigned char c);

// The PC character drawn as this code point, or -1 when the PC has none.
int Cp437FromCodePoint(char32_t cp);

// UTF-8 bytes of a code point.
std::string Utf8(char32_t cp);

}  // namespace qs
