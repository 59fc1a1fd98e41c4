// PC characters and UTF-8, through the one glyph table of text/cp437.
#include "commands/pc_text.h"

#include <cstdio>

#include "text/cp437.h"

namespace qs {

// Converts text between PC bytes and UTF-8, one character at a time. Going out, each byte is
// looked up as a glyph; coming in, NextCodePoint decodes strictly and Utf8ToPc stops at the first
// character it cannot map. QuotedValue uses the same decoder but carries on past bad bytes, so it
// can quote input that was refused.
std::string PcToUtf8(std::string_view pc) {
  std::string out;
  out.reserve(pc.size());
  for (char c : pc) out += Cp437Glyph(static_cast<unsigned char>(c));
  return out;
}

std::string FieldText(std::string_view field) {
  std::size_t end = field.size();
  while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
  return PcToUtf8(field.substr(0, end));
}

namespace {

// One code point from s at i (advanced past it); -1 for bytes that are not UTF-8 (overlong
// forms and surrogates included).
long NextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  int extra;
  long cp;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    return -1;
  }
  // The last continuation byte would stand at i + extra, so a sequence cut off by the end of the
  // text is refused before it is read.
  if (i + static_cast<std::size_t>(extra) >= s.size()) return -1;
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + static_cast<std::size_t>(k));
    if ((c & 0xC0) != 0x80) return -1;
    // Each continuation byte adds six bits: E2 82 AC goes 2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr long kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  // Only a full success moves i here; on -1 it still points at the bad byte, and the caller must
  // step on or stop.
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

bool Utf8ToPc(std::string_view utf8, std::string& pc, std::string& why) {
  pc.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    long cp = NextCodePoint(utf8, i);
    if (cp < 0) {
      why = "not UTF-8";
      return false;
    }
    int c = Cp437FromCodePoint(static_cast<char32_t>(cp));
    if (c < 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "U+%04lX has no PC character", cp);
      why = buf;
      return false;
    }
    // After a failure pc keeps the characters converted so far, so use it only when the result is
    // true.
    pc += static_cast<char>(c);
  }
  return true;
}

std::string QuotedValue(std::string_view utf8) {
  constexpr int kMostShown = 40;
  std::string out = "'";
  int shown = 0;
  for (std::size_t i = 0; i < utf8.size(); ++shown) {
    // Tested before the next character is decoded, so a value of exactly 40 characters gets no
    // dots.
    if (shown == kMostShown) return out + "...'";
    std::size_t from = i;
    long cp = NextCodePoint(utf8, i);
    if (cp < 0) {
      ++i;
      out += '?';
    } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      out += '?';
    } else {
      out.append(utf8.substr(from, i - from));
    }
  }
  return out + "'";
}

}  // namespace qs
