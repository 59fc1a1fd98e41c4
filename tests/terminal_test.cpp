// The terminal back end's pure parts: the PC character glyphs, key decoding, frame rendering
// against the previous frame, and the settings read from the environment.
#include "app/terminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/cp437.h"
#include "app/frame_render.h"
#include "app/key_decoder.h"
#include "app/printer_port.h"
#include "console/io.h"
#include "console/screen.h"

namespace qs {
namespace {

// Checks the terminal code mostly by exact bytes: glyphs, decoded keys and the output for a frame.
// The rendering tests draw on a Screen and compare the string RenderFrame returns; the ShownFrame
// passed with it remembers what was sent, so each result depends on the calls before it. The last
// tests cover settings, the real length of a pause and local time, and two of them change
// environment variables and put them back or remove them.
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
      // Bytes of multi-byte characters are 0x80 and up, so this fails only for a raw control byte
      // or DEL, which a terminal would act on or ignore instead of drawing.
      EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "character " << c;
    }
    // 0x00 is drawn as the blank, and a typed blank is the blank.
    int back = c == 0 ? ' ' : c;
    // Ties the glyph table to the decoder: the glyph of 0x1B is an arrow, and typing that arrow
    // must give the single key 27 again.
    EXPECT_EQ(DecodeKeys(glyph), std::vector<int>{back}) << "character " << c;
  }
}

TEST(KeyDecoder, Sequences) {
  struct Case {
    const char* bytes;
    std::vector<int> keys;
  };
  // Bytes that form no known character are dropped without taking the next key along: C3 followed
  // by Q still gives the Q.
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
    // A used count of 0 means that more bytes are needed; false says that they may still come.
    EXPECT_EQ(DecodeKey(partial, false).used, 0u) << partial;
  }
  // With true nothing more is coming, so a lone escape is the Esc key. A begun sequence is taken
  // whole as one key, all 5 bytes below, or its digits would arrive as typed text.
  EXPECT_EQ(DecodeKey("\x1b", true).key, 27);
  DecodedKey cut = DecodeKey("\x1b[1;5", true);
  EXPECT_EQ(cut.key, kOtherKey);
  EXPECT_EQ(cut.used, 5u);
  DecodedKey e = DecodeKey("\xc3\xa9Y", false);
  EXPECT_EQ(e.key, 130);
  // Only the two bytes of é are used; the Y is left for the next call.
  EXPECT_EQ(e.used, 2u);
}

// A frame already on the terminal, so that each test sees only the bytes of its change.
struct Drawn {
  Drawn() { RenderFrame(screen, shown); }
  // Tests also call this and drop the result, so that what they have set up counts as already
  // shown.
  std::string Next() { return RenderFrame(screen, shown); }
  Screen screen;
  ShownFrame shown;
};

TEST(FrameRender, FirstFrameClearsThenDrawsWhatIsNotBlank) {
  Screen screen;
  screen.Locate(2, 1);
  // The explicit length keeps the 0x00 and what follows it, where a plain literal would end. The
  // codes must come out as glyphs, not as a bell, an escape or a carriage return.
  screen.Put(std::string("\x07\x1b\x0d\x00\xb1", 5));
  screen.Locate(5, 3);
  ShownFrame shown;
  EXPECT_EQ(RenderFrame(screen, shown), "\x1b[0m\x1b[H\x1b[2J\x1b[?25l\x1b[2;1H•←♪ ▒\x1b[5;3H");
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
  d.screen.Put("C");  // the same character again: only the cursor moves
  EXPECT_EQ(d.Next(), "\x1b[12;43H");
}

TEST(FrameRender, RunsOfCellsNeedNoMovesBetweenThemButTheLastColumnDoes) {
  Drawn d;
  d.screen.Locate(1, 79);
  d.screen.Put("AB");
  d.screen.Put("C");  // wraps to row 2
  // A and B fill columns 79 and 80. Terminals differ in whether the cursor then wraps at once or
  // waits, so the C needs a move of its own.
  EXPECT_EQ(d.Next(), "\x1b[1;79HAB\x1b[2;1HC");
}

TEST(FrameRender, VisibleCursorIsHiddenWhileItJumpsOverTheScreen) {
  Drawn d;
  d.screen.SetCursorVisible(true);
  d.screen.Locate(23, 27);
  EXPECT_EQ(d.Next(), "\x1b[23;27H\x1b[?25h");
  d.screen.Put("Y");  // typed at the cursor: the character alone
  EXPECT_EQ(d.Next(), "Y");
  d.screen.Locate(5, 10);
  d.screen.Put("AB");
  d.screen.Locate(23, 29);
  // Hiding comes first and showing last, so the jump to row 5 and back is not seen. The Y above
  // needed neither, as it landed where the cursor already stood.
  EXPECT_EQ(d.Next(), "\x1b[?25l\x1b[5;10HAB\x1b[23;29H\x1b[?25h");
  d.screen.SetCursorVisible(false);
  EXPECT_EQ(d.Next(), "\x1b[?25l");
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
  // Two cells between cost less than a move; fifteen do not.
  EXPECT_EQ(d.Next(), "\x1b[4;1HxBCy\x1b[4;20Hz\x1b[1;1H");
  d.screen.Locate(4, 3);
  // Eighteen blanks from column 3 reach column 20, the last letter, so the row is blank from there
  // on and one erase of three bytes does for all.
  d.screen.Put(std::string(18, ' '));
  d.screen.Locate(1, 1);
  EXPECT_EQ(d.Next(), "\x1b[4;3H\x1b[K\x1b[1;1H");
}

TEST(FrameRender, AChangeOfMostOfTheScreenIsAClearAndARedraw) {
  Drawn d;
  // Fills 25 x 60 = 1500 of the 2000 cells, so that the Clear below changes most of the screen.
  for (int r = 1; r <= kRows; ++r) {
    d.screen.Locate(r, 1);
    d.screen.Put(std::string(60, 'A' + r % 26));
  }
  d.Next();
  d.screen.Clear();
  d.screen.Locate(12, 30);
  d.screen.Put("MENU");
  EXPECT_EQ(d.Next(), "\x1b[0m\x1b[H\x1b[2J\x1b[?25l\x1b[12;30HMENU");
  EXPECT_EQ(d.Next(), "");
}

TEST(FrameRender, EachNewBeepRingsOnceAndARedrawRingsNone) {
  Drawn d;
  d.screen.Beep();
  d.screen.Beep();
  EXPECT_EQ(d.Next(), "\a\a");
  EXPECT_EQ(d.Next(), "");
  d.screen.Put("Q");
  // Forget makes the next call redraw everything. The two beeps rung before must not come again,
  // hence no \a in the expected bytes.
  d.shown.Forget();
  EXPECT_EQ(d.Next(), "\x1b[0m\x1b[H\x1b[2J\x1b[?25lQ");
}

TEST(FrameRender, TooSmallMessageThenAFullRedraw) {
  Drawn d;
  d.screen.Put("HI");
  d.Next();
  EXPECT_EQ(RenderTooSmall(d.shown), "\x1b[0m\x1b[H\x1b[2JPlease make the terminal at least 80x25");
  // The message replaced the picture, so RenderTooSmall must also drop the shown frame; otherwise
  // the unchanged HI would send nothing and the message would stay.
  EXPECT_EQ(d.Next(), "\x1b[0m\x1b[H\x1b[2J\x1b[?25lHI");
}

TEST(Settings, TurnLengthAndPrinterDestination) {
  EXPECT_EQ(TurnMicroseconds(nullptr), 600);
  EXPECT_EQ(TurnMicroseconds("0"), 0);
  EXPECT_EQ(TurnMicroseconds("250"), 250);
  // Text that is no number and a negative number give the default of 600, but 0 is accepted as a
  // value.
  EXPECT_EQ(TurnMicroseconds("fast"), 600);
  EXPECT_EQ(TurnMicroseconds("-5"), 600);
  EXPECT_EQ(PrinterDestination(nullptr), "PRINTER.TXT");
  EXPECT_EQ(PrinterDestination(""), "PRINTER.TXT");
  EXPECT_EQ(PrinterDestination("|lp -d shop"), "|lp -d shop");
}

TEST(TerminalPause, SleepsTheTurnsSetInTheEnvironment) {
  ::setenv("QUILLSTOCK_TURN_US", "1000", 1);
  // The variable is gone again before Pause runs, so the value must be read at construction. 30
  // turns of 1000 microseconds are 30 ms; the default of 600 would give 18 ms and fail the lower
  // bound.
  Terminal terminal;
  ::unsetenv("QUILLSTOCK_TURN_US");
  timespec start{}, end{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  terminal.Pause(30);
  ::clock_gettime(CLOCK_MONOTONIC, &end);
  double ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
  EXPECT_GE(ms, 30.0);
  // Kept loose, because a busy machine may wake the sleeper late.
  EXPECT_LT(ms, 1000.0);
}

TEST(Clock, LocalTime) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the text old points to; afterwards old is only
  // tested for null.
  std::string saved = old ? old : "";
  ::setenv("TZ", "EST5", 1);
  ::tzset();
  // EST5 is five hours behind UTC without daylight saving, so 09:30 must read 04:30 whatever the
  // zone of the machine.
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
