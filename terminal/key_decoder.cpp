// Key decoding.
#include "terminal/key_decoder.h"

#include "console/io.h"
#include "text/cp437.h"

namespace qs {

namespace {

constexpr char kEsc = '\x1b';

// The byte that ends a CSI sequence: in ESC [ 1 5 ~ the digits are body bytes and ~ (0x7E) is the
// final.
bool IsCsiFinal(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}
bool IsCsiBody(unsigned char b) {
  return b >= 0x20 && b <= 0x3F;
}

// ESC [ ... final. The Linux console's F1-F5 send ESC [ [ and one letter.
DecodedKey DecodeCsi(std::string_view bytes, bool complete) {
  // Starts past ESC and [, since [ (0x5B) would itself pass as a final byte.
  std::size_t i = 2;
  if (bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() > 3) return {kOtherKey, 4};
    return complete ? DecodedKey{kOtherKey, bytes.size()} : DecodedKey{kNoKey, 0};
  }
  for (; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (IsCsiFinal(b)) return {kOtherKey, i + 1};
    // Anything else cuts the sequence short; the byte starts the next key.
    if (!IsCsiBody(b)) return {kOtherKey, i};
  }
  return complete ? DecodedKey{kOtherKey, bytes.size()} : DecodedKey{kNoKey, 0};
}

DecodedKey DecodeEscape(std::string_view bytes, bool complete) {
  // An ESC alone may be the Escape key or the start of a sequence; used 0 makes Terminal::ReadKey
  // wait briefly, then ask again with complete set.
  if (bytes.size() == 1) return complete ? DecodedKey{kEscapeKey, 1} : DecodedKey{kNoKey, 0};
  char second = bytes[1];
  // Only the first ESC is taken, as the second may begin a sequence of its own.
  if (second == kEsc) return {kEscapeKey, 1};
  if (second == '[') return DecodeCsi(bytes, complete);
  if (second == 'O') {  // ESC O and one letter: keypad and F1-F4
    if (bytes.size() > 2) return {kOtherKey, 3};
    return complete ? DecodedKey{kOtherKey, 2} : DecodedKey{kNoKey, 0};
  }
  return {kOtherKey, 2};  // Alt with a key
}

DecodedKey DecodeUtf8(std::string_view bytes, bool complete) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t len;
  char32_t cp;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
  } else {
    return {kNoKey, 1};  // not a lead byte
  }
  for (std::size_t i = 1; i < len; ++i) {
    if (i >= bytes.size())
      return complete ? DecodedKey{kNoKey, bytes.size()} : DecodedKey{kNoKey, 0};
    auto b = static_cast<unsigned char>(bytes[i]);
    // The bad byte is left to begin the next key, so an Enter after a cut-off character still
    // counts.
    if ((b & 0xC0) != 0x80) return {kNoKey, i};
    // Each byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  return {Cp437FromCodePoint(cp), len};
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool complete, const Charset* charset) {
  if (bytes.empty()) return {kNoKey, 0};
  auto b = static_cast<unsigned char>(bytes[0]);
  if (b == '\r' || b == '\n') return {kEnterKey, 1};
  if (b == 0x7F || b == 0x08) return {kBackspaceKey, 1};
  if (b == kEsc) return DecodeEscape(bytes, complete);
  // ASCII returns before the charset is asked, as utf8() may have to load the locale.
  if (b < 0x80) return {b, 1};
  if (charset != nullptr && !charset->utf8()) return {charset->Typed(b), 1};
  return DecodeUtf8(bytes, complete);
}

std::vector<int> DecodeKeys(std::string_view bytes, const Charset* charset) {
  std::vector<int> keys;
  while (!bytes.empty()) {
    // With complete set, at least one byte is used each time, so the loop ends.
    DecodedKey d = DecodeKey(bytes, true, charset);
    if (d.key != kNoKey) keys.push_back(d.key);
    bytes.remove_prefix(d.used);
  }
  return keys;
}

}  // namespace qs
