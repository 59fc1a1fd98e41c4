// The characters of the user's locale: how each of the 256 PC characters is sent to the
// terminal, and which PC character a typed byte stands for. In a UTF-8 locale the PC glyphs
// go as UTF-8; in any other the locale's own character set is used where it has the
// character, and a plain ASCII stand-in where it has not (shading '#', lines '-' '|' '+').
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qs {

class Charset {
 public:
  // UTF-8.
  Charset();
  // The character set named as nl_langinfo(CODESET) names it ("UTF-8", "ISO-8859-1",
  // "ANSI_X3.4-1968"); one iconv does not know is taken as plain ASCII.
  explicit Charset(std::string_view codeset);

  // The locale's character set (LC_CTYPE from the environment), read without keeping the
  // locale: the rest of the program goes on in the C locale. It is read when first needed,
  // not here: loading a locale is a good part of a start, and the first screens (the item
  // scan, the title) are plain ASCII, which every character set of the C library's locales
  // writes as itself.
  static Charset FromLocale();

  bool utf8() const {
    Decide();
    return table_.utf8;
  }
  const std::string& codeset() const {
    Decide();
    return table_.codeset;
  }
  // The bytes that draw PC character `c`; never a control code.
  const std::string& Glyph(unsigned char c) const {
    if (c < 0x20 || c >= 0x7F) Decide();
    return table_.glyphs[c];
  }
  // The PC character typed as the single byte `b` (0x80 and up) of a charset that is not
  // UTF-8, or -1 when the PC has none.
  int Typed(unsigned char b) const {
    Decide();
    return table_.typed[b];
  }

 private:
  struct Table {
    bool utf8 = true;
    std::string codeset = "UTF-8";
    std::array<std::string, 256> glyphs;
    std::array<int, 256> typed{};
  };
  // Reads the locale's character set if FromLocale left it to first use.
  void Decide() const {
    if (!decided_) DecideFromLocale();
  }
  void DecideFromLocale() const;

  // Filled in by Decide (hence mutable) for a charset of the locale.
  mutable bool decided_ = true;
  mutable Table table_;
};

// The ASCII character drawn for PC character `c` where the terminal's charset lacks it.
char AsciiStandIn(unsigned char c);

}  // namespace qs
