// The terminal back end's pure parts: the PC character glyphs, key decoding, frame rendering
// against the previous frame, and the settings read from the environment.
#include "terminal/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "console/io.h"
#include "console/screen.h"
#include "printer/printer_port.h"
#include "terminal/charset.h"
#include "terminal/frame_render.h"
#include "terminal/key_decoder.h"
#include "tests/support/vt_screen.h"
#include "text/cp437.h"

namespace qs {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    unsigned char c;
    const char* glyph;
  };
  const Case cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x07, "•"}, {0x0A, "◙"},     {0x0D, "♪"}, {0x1B, "←"},
      {0x1F, "▼"}, {'A', "A"},  {0x7F, "⌂"}, {130, "é"},      {177, "▒"},  {196, "─"},
      {219, "█"},  {225, "ß"},  {254, "■"},  {255, "\u00a0"},
  };
  for (const Case& k : cases) EXPECT_EQ(Cp437Glyph(k.c), k.glyph) << int(k.c);
}

TEST(Cp437, EveryCharacterRoundTripsAndNoGlyphIsAControlCode) {
  for (int c = 0; c < 256; ++c) {
    std::string glyph = Cp437Glyph(static_cast<unsigned char>(c));
    for (char b : glyph) {
      auto u = static_cast<unsigned char>(b);
      EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "character " << c;
    }
    // 0x00 is drawn as the blank, and a typed blank is the blank.
    int back = c == 0 ? ' ' : c;
    EXPECT_EQ(DecodeKeys(glyph), std::vector<int>{back}) << "character " << c;
  }
}

TEST(KeyDecoder, Sequences) {
  struct Case {
    const char* bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"\r", {kEnterKey}},
      {"\n", {kEnterKey}},
      {"\x7f", {kBackspaceKey}},
      {"\b", {kBackspaceKey}},
      {"Y7 ", {'Y', '7', ' '}},
      {"\x1b", {27}},
      {"\x1b[A", {kOtherKey}},
      {"\x1b[15~", {kOtherKey}},
      {"\x1b[1;5C", {kOtherKey}},
      {"\x1bOP", {kOtherKey}},
      {"\x1b[[A", {kOtherKey}},
      {"\x1bx", {kOtherKey}},
      {"\x1b\x1b[B", {27, kOtherKey}},
      {"A\x1b[DZ", {'A', kOtherKey, 'Z'}},
      {"é", {130}},
      {"▒½", {177, 171}},
      {"€x", {'x'}},         // no PC form: ignored
      {"\xff\x80Q", {'Q'}},  // not UTF-8: ignored
      {"\xc3Q", {'Q'}},      // a cut-off character
      {"\xe2\x96", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(DecodeKeys(k.bytes), k.keys) << k.bytes;
}

TEST(KeyDecoder, WaitsForTheRestOfAKeyUntilNothingMoreComes) {
  for (const char* partial : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3", "\xe2\x96"}) {
    EXPECT_EQ(DecodeKey(partial, false).used, 0u) << partial;
  }
  EXPECT_EQ(DecodeKey("\x1b", true).key, 27);
  DecodedKey cut = DecodeKey("\x1b[1;5", true);
  EXPECT_EQ(cut.key, kOtherKey);
  EXPECT_EQ(cut.used, 5u);
  DecodedKey e = DecodeKey("\xc3\xa9Y", false);
  EXPECT_EQ(e.key, 130);
  EXPECT_EQ(e.used, 2u);
}

TEST(Charset, CharactersTheLocaleLacksAreAsciiStandIns) {
  struct Case {
    unsigned char c;
    const char* ascii;
    const char* latin1;
  };
  const Case cases[] = {
      {'A', "A", "A"},  {0x00, " ", " "},    {177, "#", "#"},    {219, "#", "#"},
      {196, "-", "-"},  {205, "-", "-"},     {179, "|", "|"},    {186, "|", "|"},
      {218, "+", "+"},  {206, "+", "+"},     {130, "?", "\xe9"}, {171, "?", "\xbd"},
      {0x01, "?", "?"}, {0x14, "?", "\xb6"}, {255, " ", "\xa0"}, {225, "?", "\xdf"},
  };
  const Charset ascii("ANSI_X3.4-1968"), latin1("ISO-8859-1");
  EXPECT_FALSE(ascii.utf8());
  for (const Case& k : cases) {
    EXPECT_EQ(ascii.Glyph(k.c), k.ascii) << int(k.c);
    EXPECT_EQ(latin1.Glyph(k.c), k.latin1) << int(k.c);
  }
  EXPECT_EQ(Charset("utf8").Glyph(177), "▒");
}

TEST(Charset, TypedBytesAreReadInTheLocalesCharset) {
  const Charset latin1("ISO-8859-1");
  EXPECT_EQ(DecodeKeys("\xe9\xbd"
                       "A\xa4\r",
                       &latin1),
            (std::vector<int>{130, 171, 'A', kEnterKey}));
  const Charset ascii("ANSI_X3.4-1968");
  EXPECT_EQ(DecodeKeys("\xe9Q", &ascii), std::vector<int>{'Q'});
  // Without a charset, and in a UTF-8 one, the bytes are UTF-8.
  const Charset utf8("UTF-8");
  EXPECT_EQ(DecodeKeys("é", &utf8), std::vector<int>{130});
}

TEST(Charset, TheLocaleIsReadAndThenLeftAsTheCLocale) {
  const char* old = std::getenv("LC_ALL");
  std::string saved = old ? old : "";
  ::setenv("LC_ALL", "C", 1);
  Charset c = Charset::FromLocale();
  EXPECT_FALSE(c.utf8());
  EXPECT_EQ(c.Glyph(177), "#");
  ::setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_TRUE(Charset::FromLocale().utf8());
  if (old) {
    ::setenv("LC_ALL", saved.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

TEST(Charset, TheLocaleIsReadOnlyWhenACharacterNeedsIt) {
  const char* old = std::getenv("LC_ALL");
  std::string saved = old ? old : "";
  ::setenv("LC_ALL", "C.UTF-8", 1);
  const Charset c = Charset::FromLocale();
  const Charset typed = Charset::FromLocale();
  // Printable ASCII is itself in every locale's charset: drawing it reads no locale.
  const Charset decided[] = {Charset("UTF-8"), Charset("ISO-8859-1"), Charset("ANSI_X3.4-1968"),
                             Charset("KOI8-R"), Charset("NO-SUCH")};
  for (int ch = 0x20; ch < 0x7F; ++ch) {
    const std::string itself(1, static_cast<char>(ch));
    EXPECT_EQ(c.Glyph(static_cast<unsigned char>(ch)), itself) << ch;
    for (const Charset& set : decided) {
      EXPECT_EQ(set.Glyph(static_cast<unsigned char>(ch)), itself) << set.codeset() << " " << ch;
    }
  }
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(c.Glyph(177), "#");
  EXPECT_FALSE(c.utf8());
  EXPECT_EQ(c.codeset(), "ANSI_X3.4-1968");
  // A typed byte beyond ASCII reads it too.
  EXPECT_EQ(typed.Typed(0xE9), -1);
  EXPECT_FALSE(typed.utf8());
  if (old) {
    ::setenv("LC_ALL", saved.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

// The capabilities of a terminal type from terminfo, loaded once.
const TerminalCaps& Caps(const char* term) {
  static std::map<std::string, TerminalCaps> loaded;
  auto it = loaded.find(term);
  if (it == loaded.end()) {
    std::string error;
    auto caps = LoadTerminalCaps(term, error);
    if (!caps) ADD_FAILURE() << error;
    it = loaded.emplace(term, caps ? std::move(*caps) : TerminalCaps{}).first;
  }
  return it->second;
}

const Charset& Utf8Charset() {
  static const Charset utf8;
  return utf8;
}

// A frame already on the terminal, so that each test sees only the bytes of its change.
struct Drawn {
  explicit Drawn(const char* term = "xterm-256color") : out{Caps(term), Utf8Charset()} {
    RenderFrame(screen, shown, out);
  }
  std::string Next() { return RenderFrame(screen, shown, out); }
  Screen screen;
  ShownFrame shown;
  TerminalOutput out;
};

TEST(FrameRender, FirstFrameClearsThenDrawsWhatIsNotBlank) {
  Screen screen;
  screen.Locate(2, 1);
  screen.Put(std::string("\x07\x1b\x0d\x00\xb1", 5));
  screen.Locate(5, 3);
  ShownFrame shown;
  EXPECT_EQ(RenderFrame(screen, shown, {Caps("xterm-256color"), Utf8Charset()}),
            "\x1b[H\x1b[2J\n•←♪ ▒\x1b[5;3H\x1b[?25l");
}

TEST(FrameRender, UnchangedFrameWritesNothing) {
  Drawn d;
  d.screen.Locate(3, 3);
  d.screen.Put("ABC");
  d.Next();
  EXPECT_EQ(d.Next(), "");
}

TEST(FrameRender, ChangedCellWritesOnlyThatCell) {
  Drawn d;
  d.screen.Locate(12, 40);
  d.screen.Put("ABC");
  d.screen.Locate(1, 1);
  d.Next();
  d.screen.Locate(12, 41);
  d.screen.Put("X");
  // The cursor is left just after the cell, where the model has it.
  EXPECT_EQ(d.Next(), "\x1b[12;41HX");
  d.screen.Locate(12, 42);
  d.screen.Put("C");  // the same character again: only the cursor moves, the short way
  EXPECT_EQ(d.Next(), "C");
}

TEST(FrameRender, MovesTakeTheShortestFormTheTerminalHas) {
  struct Case {
    int from_row, from_col, row, col;
    const char* xterm;
    const char* vt100;
  };
  const Case cases[] = {
      {5, 10, 6, 1, "\n\r", "\n\r"},             // the start of the next row
      {5, 10, 5, 60, "\x1b[50C", "\x1b[50C"},    // along the row
      {5, 60, 5, 58, "\b\b", "\b\b"},            // a little back
      {5, 10, 20, 10, "\x1b[15B", "\x1b[15B"},   // down the column
      {5, 10, 25, 10, "\x1b[20B", "\x1b[20B"},   // further down
      {5, 10, 1, 1, "\x1b[H", "\x1b[H"},         // home
      {20, 70, 3, 2, "\x1b[3;2H", "\x1b[3;2H"},  // far away
  };
  for (const Case& k : cases) {
    for (const char* term : {"xterm-256color", "vt100"}) {
      Drawn d(term);
      d.screen.Locate(k.from_row, k.from_col);
      d.Next();
      d.screen.Locate(k.row, k.col);
      EXPECT_EQ(d.Next(), std::string(term[0] == 'x' ? k.xterm : k.vt100))
          << term << " to " << k.row << "," << k.col;
    }
  }
}

TEST(FrameRender, RunsOfOneCharacterAreRepeatedWhereTheTerminalCan) {
  for (const char* term : {"xterm-256color", "vt100"}) {
    Drawn d(term);
    d.screen.Locate(13, 2);
    d.screen.Put(std::string(40, '-'));
    d.screen.Locate(14, 2);
    d.screen.Put(std::string(10, '\xb1'));
    d.screen.Locate(1, 1);
    std::string bytes = d.Next();
    std::string shade;
    for (int i = 0; i < 10; ++i) shade += "▒";
    // A character of several bytes is written out: not every terminal repeats one.
    EXPECT_NE(bytes.find(shade), std::string::npos) << term;
    if (std::string(term) == "xterm-256color") {
      EXPECT_NE(bytes.find("-\x1b[39b"), std::string::npos) << term;
    } else {
      EXPECT_NE(bytes.find(std::string(40, '-')), std::string::npos) << term;
    }
  }
}

TEST(FrameRender, VisibleCursorIsHiddenWhileItJumpsOverTheScreen) {
  Drawn d;
  d.screen.SetCursorVisible(true);
  d.screen.Locate(23, 27);
  EXPECT_EQ(d.Next(), "\x1b[23;27H\x1b[?12l\x1b[?25h");
  d.screen.Put("Y");  // typed at the cursor: the character alone
  EXPECT_EQ(d.Next(), "Y");
  d.screen.Locate(5, 10);
  d.screen.Put("AB");
  d.screen.Locate(23, 29);
  // A short frame arrives at once: hiding the cursor would cost more than it.
  EXPECT_EQ(d.Next(), "\x1b[5;10HAB\x1b[23;29H");
  std::string text;
  for (int i = 0; i < 140; ++i) text += static_cast<char>('A' + i % 26);
  d.screen.Locate(5, 1);
  d.screen.Put(text);
  d.screen.Locate(23, 29);
  EXPECT_EQ(d.Next(), "\x1b[?25l\x1b[5d\r" + text.substr(0, 80) + "\n\r" + text.substr(80) +
                          "\x1b[23;29H\x1b[?12l\x1b[?25h");
  d.screen.SetCursorVisible(false);
  EXPECT_EQ(d.Next(), "\x1b[?25l");
}

TEST(FrameRender, ATerminalThatCannotHideTheCursorIsNotAskedTo) {
  Drawn d("vt100");
  d.screen.SetCursorVisible(true);
  d.screen.Locate(5, 10);
  d.screen.Put("AB");
  EXPECT_EQ(d.Next(), "\x1b[5;10HAB");
}

TEST(FrameRender, ShortGapsAreWrittenOverAndBlankEndsErased) {
  Drawn d;
  d.screen.Locate(4, 1);
  d.screen.Put("ABCDEFGHIJKLMNOPQRST");
  d.screen.Locate(1, 1);
  d.Next();
  d.screen.Locate(4, 1);
  d.screen.Put("x");
  d.screen.Locate(4, 4);
  d.screen.Put("y");
  d.screen.Locate(4, 20);
  d.screen.Put("z");
  d.screen.Locate(1, 1);
  // Down three rows by line feeds; two cells between cost less than a move, fifteen do not.
  EXPECT_EQ(d.Next(), "\n\n\nxBCy\x1b[15Cz\x1b[H");
  d.screen.Locate(4, 3);
  d.screen.Put(std::string(18, ' '));
  d.screen.Locate(1, 1);
  EXPECT_EQ(d.Next(), "\n\n\nxB\x1b[J\x1b[H");  // the rows below are blank already
  d.screen.Locate(4, 1);
  d.screen.Put("A");
  d.screen.Locate(9, 1);
  d.screen.Put("B");
  d.Next();
  d.screen.Locate(4, 1);
  d.screen.Put(" ");
  d.screen.Locate(1, 1);
  EXPECT_EQ(d.Next(), "\x1b[5A\b \x1b[H");  // a row above one that is not: no erase below
}

TEST(FrameRender, AChangeOfMostOfTheScreenIsAClearAndARedraw) {
  Drawn d;
  for (int r = 1; r <= kRows; ++r) {
    d.screen.Locate(r, 1);
    d.screen.Put(std::string(60, static_cast<char>('A' + r % 26)));
  }
  d.Next();
  d.screen.Clear();
  d.screen.Locate(12, 30);
  d.screen.Put("MENU");
  EXPECT_EQ(d.Next(), "\x1b[H\x1b[2J\x1b[12;30HMENU\x1b[?25l");
  EXPECT_EQ(d.Next(), "");
}

TEST(FrameRender, EachNewBeepRingsOnceAndARedrawRingsNone) {
  Drawn d;
  d.screen.Beep();
  d.screen.Beep();
  EXPECT_EQ(d.Next(), "\a\a");
  EXPECT_EQ(d.Next(), "");
  d.screen.Put("Q");
  d.shown.Forget();
  EXPECT_EQ(d.Next(), "\x1b[H\x1b[2JQ\x1b[?25l");
}

TEST(FrameRender, TooSmallMessageThenAFullRedraw) {
  Drawn d;
  d.screen.Put("HI");
  d.Next();
  EXPECT_EQ(RenderTooSmall(d.shown, d.out), "\x1b[H\x1b[2JPlease make the terminal at least 80x25");
  EXPECT_EQ(d.Next(), "\x1b[H\x1b[2JHI\x1b[?25l");
}

// Random changes of the model, drawn frame after frame for each terminal type, leave a
// terminal showing exactly the model: every cell, the cursor, the beeps.
TEST(FrameRender, EveryTerminalTypeEndsShowingTheModel) {
  const std::string pieces[] = {"A",
                                "QUILLSTOCK",
                                std::string(78, '\xb1'),
                                std::string(12, ' '),
                                "\xc9\xcd\xcd\xbb",
                                "\x01\x1b\x7f\xff",
                                std::string(40, '-')};
  // ansi and cons25 wrap as soon as the last column is written.
  for (const char* term :
       {"xterm-256color", "tmux-256color", "linux", "vt100", "screen", "ansi", "cons25"}) {
    Screen screen;
    ShownFrame shown;
    TerminalOutput out{Caps(term), Utf8Charset()};
    test::VtScreen vt(out.caps.auto_margins && !out.caps.wrap_waits);
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    for (int frame = 0; frame < 300; ++frame) {
      int changes = 1 + static_cast<int>(next(6));
      for (int k = 0; k < changes; ++k) {
        if (next(40) == 0) screen.Clear();
        screen.Locate(1 + static_cast<int>(next(kRows)), 1 + static_cast<int>(next(kCols)));
        std::string piece = pieces[next(std::size(pieces))];
        // Nothing is written past the bottom right: the model would scroll.
        int room = (kRows - screen.row()) * kCols + kCols + 1 - screen.CursorCol();
        screen.Put(piece.substr(0, static_cast<std::size_t>(room)));
      }
      screen.Locate(1 + static_cast<int>(next(kRows)), 1 + static_cast<int>(next(kCols)));
      screen.SetCursorVisible(next(2) == 0);
      if (next(10) == 0) screen.Beep();
      vt.Feed(RenderFrame(screen, shown, out));
      ASSERT_EQ(vt.unknown(), "") << term;
      for (int r = 1; r <= kRows; ++r) {
        std::string want;
        for (int c = 1; c <= kCols; ++c) want += Cp437Glyph(screen.Cell(r, c));
        ASSERT_EQ(vt.Row(r), want) << term << " frame " << frame << " row " << r;
      }
      ASSERT_EQ(vt.cursor_row(), screen.row()) << term << " frame " << frame;
      ASSERT_EQ(vt.cursor_col(), screen.CursorCol()) << term << " frame " << frame;
      if (!out.caps.hide_cursor.empty()) {
        ASSERT_EQ(vt.cursor_visible(), screen.cursor_visible()) << term;
      }
      ASSERT_EQ(vt.bells(), screen.beeps()) << term;
      ASSERT_EQ(vt.scrolls(), 0) << term << " frame " << frame;
    }
  }
}

// On a terminal that wraps at once, a character in the bottom right cell would scroll the
// whole screen up a row: it goes in by an inserted blank, or, where the terminal cannot
// insert, is not drawn at all.
TEST(FrameRender, TheBottomRightCellNeverScrollsATerminalThatWrapsAtOnce) {
  struct Case {
    const char* term;
    const char* last_two;  // what the terminal then shows in the row's last two cells
  };
  for (const Case& k : {Case{"ansi", "AB"}, Case{"cons25", "AB"}, Case{"pcansi", "A "}}) {
    SCOPED_TRACE(k.term);
    Screen screen;
    ShownFrame shown;
    TerminalOutput out{Caps(k.term), Utf8Charset()};
    ASSERT_TRUE(out.caps.auto_margins && !out.caps.wrap_waits);
    test::VtScreen vt(true);
    screen.Locate(1, 1);
    screen.Put("TOP");
    vt.Feed(RenderFrame(screen, shown, out));
    screen.Locate(kRows, kCols - 1);
    screen.Put("AB");
    vt.Feed(RenderFrame(screen, shown, out));
    EXPECT_EQ(vt.scrolls(), 0);
    EXPECT_EQ(vt.unknown(), "");
    EXPECT_EQ(vt.Row(1).substr(0, 3), "TOP");
    EXPECT_EQ(vt.Row(kRows).substr(kCols - 2), k.last_two);
    // Nothing more is sent for it while the screen stays the same.
    EXPECT_EQ(RenderFrame(screen, shown, out), "");
    // Made blank again, it is erased.
    screen.Locate(kRows, kCols);
    screen.Put(" ");
    vt.Feed(RenderFrame(screen, shown, out));
    EXPECT_EQ(vt.scrolls(), 0);
    EXPECT_EQ(vt.Row(kRows).substr(kCols - 2), "A ");
  }
}

TEST(TerminalCaps, RefusedTerminals) {
  struct Case {
    const char* term;
    const char* error;
  };
  const Case cases[] = {
      {nullptr, "TERM is not set (set it to the terminal's type, e.g. TERM=xterm)"},
      {"", "TERM is not set (set it to the terminal's type, e.g. TERM=xterm)"},
      {"no-such-terminal", "the terminal type 'no-such-terminal' is unknown to terminfo"},
      {"dumb", "the terminal type 'dumb' cannot move the cursor"},
  };
  for (const Case& k : cases) {
    std::string error;
    EXPECT_FALSE(LoadTerminalCaps(k.term, error).has_value()) << (k.term ? k.term : "(unset)");
    EXPECT_EQ(error, k.error);
  }
}

TEST(TerminalCaps, PaddingIsDroppedAndTheAlternateScreenUsedWhereThereIsOne) {
  const TerminalCaps& vt100 = Caps("vt100");
  EXPECT_EQ(vt100.Cup(5, 10), "\x1b[5;10H");  // "$<5>" in the entry
  EXPECT_EQ(vt100.clear, "\x1b[H\x1b[J");
  EXPECT_EQ(vt100.enter, "\x1b[m\x0f\x1b[H\x1b[J");
  EXPECT_TRUE(vt100.hide_cursor.empty());
  EXPECT_TRUE(vt100.column[10].empty());
  const TerminalCaps& xterm = Caps("xterm-256color");
  EXPECT_EQ(xterm.enter.rfind("\x1b[?1049h", 0), 0u);
  EXPECT_NE(xterm.leave.find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(xterm.repeat_after[30], "\x1b[29b");
}

TEST(Settings, TurnLengthAndPrinterDestination) {
  struct Case {
    const char* setting;
    long turn_us;
  };
  const Case cases[] = {
      {nullptr, 600},  {"0", 0},           {"250", 250},
      {"fast", 600},   {"-5", 600},        {"1000000", 1000000},
      {"1000001", -1}, {"2147483648", -1}, {"99999999999999999999999", -1},
  };
  for (const Case& k : cases) {
    std::string error;
    EXPECT_EQ(TurnMicroseconds(k.setting, error), k.turn_us) << (k.setting ? k.setting : "null");
    EXPECT_EQ(error.empty(), k.turn_us >= 0) << error;
  }
  std::string error;
  TurnMicroseconds("2000000", error);
  EXPECT_EQ(error, "QUILLSTOCK_TURN_US=2000000 is over 1000000 (one second a turn)");
  EXPECT_EQ(PrinterDestination(nullptr), "PRINTER.TXT");
  EXPECT_EQ(PrinterDestination(""), "PRINTER.TXT");
  EXPECT_EQ(PrinterDestination("|lp -d shop"), "|lp -d shop");
}

TEST(TerminalPause, LengthIsExactForAnyNumberOfTurns) {
  struct Case {
    long turns, turn_us;
    long long seconds;
    long microseconds;
  };
  const Case cases[] = {
      {0, 600, 0, 0},
      {2500, 600, 1, 500000},
      {-3, 600, 0, 0},
      {7, 0, 0, 0},
      {LONG_MAX, 1000000, LONG_MAX, 0},
      {LONG_MAX, 999999, 9223362813482738952, 224193},
  };
  for (const Case& k : cases) {
    PauseLength p = PauseFor(k.turns, k.turn_us);
    EXPECT_EQ(p.seconds, k.seconds) << k.turns << " x " << k.turn_us;
    EXPECT_EQ(p.microseconds, k.microseconds) << k.turns << " x " << k.turn_us;
  }
}

TEST(TerminalPause, SleepsTheTurnsSet) {
  Terminal terminal(Caps("xterm-256color"), Charset(), 1000);
  timespec start{}, end{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  terminal.Pause(30);
  ::clock_gettime(CLOCK_MONOTONIC, &end);
  double ms = static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 +
              static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
  EXPECT_GE(ms, 30.0);
  EXPECT_LT(ms, 1000.0);
}

// The printer settings are the ones main checked and handed in; the environment, read once
// at start, is not read again behind them.
TEST(TerminalPrinter, PrintsWhereItIsTold) {
  char folder_name[] = "/tmp/qs-terminal-printer-XXXXXX";
  ASSERT_NE(::mkdtemp(folder_name), nullptr);
  const std::filesystem::path folder = folder_name;
  const char* old = std::getenv("QUILLSTOCK_PRINTER");
  std::string saved = old ? old : "";
  ::setenv("QUILLSTOCK_PRINTER", (folder / "FROM-ENV.TXT").c_str(), 1);
  {
    Terminal terminal(Caps("xterm-256color"), Charset(), 1000,
                      PrinterSettings{(folder / "TOLD.TXT").string(), Paper::kA4, folder.string()});
    terminal.PrinterWrite("LINE\r\n");
    terminal.PrinterEnd();
  }
  if (old) {
    ::setenv("QUILLSTOCK_PRINTER", saved.c_str(), 1);
  } else {
    ::unsetenv("QUILLSTOCK_PRINTER");
  }
  std::ifstream told(folder / "TOLD.TXT", std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(told)), {});
  EXPECT_EQ(printed, "LINE\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "FROM-ENV.TXT"));
  std::filesystem::remove_all(folder);
}

// A terminal that has gone (its input at an end) is given back and reported to the caller,
// which ends the run; the key reader itself ends nothing.
TEST(TerminalGoneAway, ReadingAKeyReportsIt) {
  const int saved_in = ::dup(STDIN_FILENO);
  ASSERT_GE(saved_in, 0);
  const int nothing = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(nothing, 0);
  ASSERT_EQ(::dup2(nothing, STDIN_FILENO), STDIN_FILENO);
  ::close(nothing);
  bool reported = false;
  {
    Terminal terminal(Caps("xterm-256color"), Charset(), 1000);
    try {
      terminal.ReadKey();
    } catch (const TerminalGone&) {
      reported = true;
    }
  }
  ::dup2(saved_in, STDIN_FILENO);
  ::close(saved_in);
  EXPECT_TRUE(reported);
}

TEST(Clock, LocalTime) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  ::setenv("TZ", "EST5", 1);
  ::tzset();
  ClockReading r = LocalClock(1797845400);  // 2026-12-21 09:30:00 UTC
  if (old) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
  EXPECT_EQ(r.year, 2026);
  EXPECT_EQ(r.month, 12);
  EXPECT_EQ(r.day, 21);
  EXPECT_EQ(r.hour, 4);
  EXPECT_EQ(r.minute, 30);
  EXPECT_EQ(r.second, 0);
}

}  // namespace
}  // namespace qs
