// The locale's character set through iconv: each PC character converted once, when the
// charset is first needed, from its Unicode code point, and each byte 0x80-0xFF of a
// single-byte charset converted back.
// A charset of several bytes a character other than UTF-8 draws through iconv too; its
// typed characters beyond ASCII are not understood (no such terminal was asked for).
#include "terminal/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "text/cp437.h"

namespace qs {

namespace {

bool IsUtf8Name(std::string_view name) {
  std::string n;
  for (char c : name) {
    if (c != '-' && c != '_') n += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return n == "UTF8";
}

// `in` converted whole by `cd`, or empty when any of it cannot be.
std::string Convert(iconv_t cd, const std::string& in) {
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
  std::string out(16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  if (::iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) return {};
  if (::iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<std::size_t>(-1)) return {};
  out.resize(out.size() - dst_left);
  return out;
}

// A control code in the converted bytes would act on the terminal instead of drawing.
bool Printable(const std::string& bytes) {
  if (bytes.empty()) return false;
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F) return false;
  }
  // A single byte 0x80-0x9F is a C1 control in the ISO 8859 sets.
  auto first = static_cast<unsigned char>(bytes[0]);
  return !(bytes.size() == 1 && first >= 0x80 && first <= 0x9F);
}

}  // namespace

char AsciiStandIn(unsigned char c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
  switch (c) {
    case 0x00:
    case 0xFF:  // the PC's no-break space
      return ' ';
    case 176:  // light, medium, dark shade
    case 177:
    case 178:
    case 219:  // full and half blocks, the small square
    case 220:
    case 221:
    case 222:
    case 223:
    case 254:
      return '#';
    case 196:  // single and double horizontal lines
    case 205:
      return '-';
    case 179:  // single and double vertical lines
    case 186:
      return '|';
    default:
      break;
  }
  // The rest of 179-218 are corners, tees and crosses.
  if (c >= 179 && c <= 218) return '+';
  return '?';
}

Charset::Charset() {
  for (int c = 0; c < 256; ++c) table_.glyphs[c] = Cp437Glyph(static_cast<unsigned char>(c));
  table_.typed.fill(-1);
}

Charset::Charset(std::string_view codeset) : Charset() {
  table_.codeset = std::string(codeset);
  table_.utf8 = IsUtf8Name(codeset);
  if (table_.utf8) return;
  iconv_t to = ::iconv_open(table_.codeset.c_str(), "UTF-8");
  iconv_t from = ::iconv_open("UTF-32LE", table_.codeset.c_str());
  for (int c = 0; c < 256; ++c) {
    auto pc = static_cast<unsigned char>(c);
    std::string bytes;
    if (to != reinterpret_cast<iconv_t>(-1)) bytes = Convert(to, Cp437Glyph(pc));
    table_.glyphs[c] = Printable(bytes) ? bytes : std::string(1, AsciiStandIn(pc));
  }
  for (int b = 0x80; b < 256 && from != reinterpret_cast<iconv_t>(-1); ++b) {
    std::string out = Convert(from, std::string(1, static_cast<char>(b)));
    if (out.size() != 4) continue;
    auto u = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(out[i])); };
    char32_t cp = u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
    table_.typed[b] = Cp437FromCodePoint(cp);
  }
  if (to != reinterpret_cast<iconv_t>(-1)) ::iconv_close(to);
  if (from != reinterpret_cast<iconv_t>(-1)) ::iconv_close(from);
}

Charset Charset::FromLocale() {
  Charset pending;
  pending.decided_ = false;
  return pending;
}

void Charset::DecideFromLocale() const {
  decided_ = true;
  // Only LC_CTYPE is taken, and only long enough to name its charset: the number text and
  // the character tests of the screens stay those of the C locale.
  const char* set = std::setlocale(LC_CTYPE, "");
  std::string codeset = set != nullptr ? ::nl_langinfo(CODESET) : "ANSI_X3.4-1968";
  std::setlocale(LC_CTYPE, "C");
  table_ = Charset(codeset).table_;
}

}  // namespace qs
