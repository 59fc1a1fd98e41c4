// The lines of HISTORY.CSV: written into a change, and read back one at a time.
#include "model/history.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "os/file_io.h"
#include "text/cp437.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

// Turns changes into the rows of the history and rows back into changes. Writing runs from
// RecordHistory, which stamps the line, through FormatHistoryLine to the journal. Reading runs
// from a block of bytes through LineReader, which joins the rows that a block's end cuts, to the
// caller's splitter and ParseHistoryFields, and ends in one of two callbacks. Both directions
// share this table, indexed by the value of HistoryKind, so its order must stay that of the enum.
constexpr std::string_view kKindNames[] = {
    "new_item",   "item_edited",        "item_deleted", "receipt",   "removal",
    "order_line", "order_line_deleted", "order_placed", "ytd_reset", "open_order_reset",
    "import"};

// Quotes go only around a text holding a comma, a quote, CR or LF, and a quote inside is doubled:
// 5" pipe goes out as "5"" pipe".
void PutField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// No value leaves the column empty, which ReadQuantity reads back as no value; a quantity of zero
// is written as 0 and stays distinct from it.
void PutNumber(std::string& out, const std::optional<double>& value) {
  if (value) out += HistoryNumber(*value);
}

// Takes exactly n digits, with no sign or blank. On false, value may hold the digits read so far,
// so callers use it only after true.
bool Digits(std::string_view s, std::size_t from, std::size_t n, int& value) {
  if (from + n > s.size()) return false;
  value = 0;
  for (std::size_t i = from; i < from + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

// The table gives February 29 days, and the last test takes the 29th away outside leap years: 2100
// divides by 4 and by 100 but not by 400, so 2100-02-29 is refused. The month is checked before it
// indexes the table.
bool ValidDay(int year, int month, int day) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day < 29 || leap;
}

// 2026-12-21T09:30:00+01:00, as IsoMoment writes it.
bool IsIsoMoment(std::string_view t) {
  // The length is tested first, so the fixed positions after it lie within the text. A second of
  // 60 passes, as a leap second needs.
  int y, mo, d, h, mi, s, oh, om;
  return t.size() == 25 && Digits(t, 0, 4, y) && t[4] == '-' && Digits(t, 5, 2, mo) &&
         t[7] == '-' && Digits(t, 8, 2, d) && ValidDay(y, mo, d) && t[10] == 'T' &&
         Digits(t, 11, 2, h) && h < 24 && t[13] == ':' && Digits(t, 14, 2, mi) && mi < 60 &&
         t[16] == ':' && Digits(t, 17, 2, s) && s < 61 && (t[19] == '+' || t[19] == '-') &&
         Digits(t, 20, 2, oh) && oh < 24 && t[22] == ':' && Digits(t, 23, 2, om) && om < 60;
}

// An empty text succeeds with no value. The number must fill the whole text, so 7x fails, and the
// finite test is needed because from_chars also accepts inf and nan.
bool ReadQuantity(std::string_view text, std::optional<double>& value) {
  value.reset();
  if (text.empty()) return true;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

std::string_view HistoryKindName(HistoryKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

std::string HistoryText(std::string_view field) {
  // The end is cut before the glyphs are made, while padding is still single bytes. Blanks and
  // zero bytes within the text stay, and a field of nothing but padding gives an empty text.
  std::size_t end = field.size();
  while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
  std::string out;
  out.reserve(end);
  for (std::size_t i = 0; i < end; ++i) out += Cp437Glyph(static_cast<unsigned char>(field[i]));
  return out;
}

std::string HistoryNumber(double value) {
  // Quantities are single precision in the records: their shortest text is theirs.
  const float f = static_cast<float>(value);
  char buf[32];
  // Converting the float, not the double, keeps the text short: 0.1 held in single precision would
  // otherwise come out as 0.10000000149011612. Negative zero also equals 0 and is replaced, so it
  // never shows as -0.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f == 0 ? 0.0F : f);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string HistoryHeader() {
  std::string out;
  for (std::size_t i = 0; i < kHistoryColumnCount; ++i) {
    if (i > 0) out += ',';
    out += kHistoryColumns[i];
  }
  out += '\n';
  return out;
}

// The order here must be that of kHistoryColumns, and ParseHistoryFields picks its fields by the
// same positions; a column added or moved has to change in all three.
std::string FormatHistoryLine(const HistoryLine& line) {
  std::string out;
  PutField(out, line.time);
  out += ',';
  PutField(out, line.date);
  out += ',';
  out += HistoryKindName(line.change);
  out += ',';
  PutField(out, line.stock_number);
  out += ',';
  PutNumber(out, line.on_hand_before);
  out += ',';
  PutNumber(out, line.on_hand_after);
  out += ',';
  PutNumber(out, line.quantity);
  out += ',';
  PutField(out, line.order_number);
  out += ',';
  PutField(out, line.supplier);
  out += ',';
  PutField(out, line.detail);
  out += '\n';
  return out;
}

void RecordHistory(Stock& stock, HistoryLine line) {
  // Without a clock the caller's time stays as it came, while the date is overwritten in every
  // case. An empty time would be refused by IsIsoMoment on reading.
  if (stock.history_time) line.time = stock.history_time();
  line.date = stock.TodayDate;
  stock.journal.Append(kHistoryName, FormatHistoryLine(line), HistoryHeader(),
                       kHistoryAppendLocation);
}

std::string IsoMoment(int year, int month, int day, int hour, int minute, int second,
                      long utc_offset_seconds) {
  // The sign is taken from the seconds and the rest from their absolute value, so that an offset
  // under an hour keeps its sign: -1800 gives 30 minutes and is written -00:30.
  const long offset_minutes = std::labs(utc_offset_seconds) / 60;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", year, month, day,
                hour, minute, second, utc_offset_seconds < 0 ? '-' : '+', offset_minutes / 60,
                offset_minutes % 60);
  return buf;
}

bool IsoDate(std::string_view text, std::string& iso) {
  int y, m, d;
  // The condition itself fills y, m and d, so the branch has nothing left to do. A text that fails
  // here is tried in the second form, which sets all three anew.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && Digits(text, 0, 4, y) &&
      Digits(text, 5, 2, m) && Digits(text, 8, 2, d)) {
  } else if (text.size() == 8 && text[2] == '/' && text[5] == '/' && Digits(text, 0, 2, m) &&
             Digits(text, 3, 2, d) && Digits(text, 6, 2, y)) {
    // The century is added before ValidDay, which needs the full year for its leap rule: 69
    // becomes 2069 and 70 becomes 1970.
    y += y < 70 ? 2000 : 1900;
  } else {
    return false;
  }
  if (!ValidDay(y, m, d)) return false;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  iso = buf;
  return true;
}

namespace {

// The file's texts are glyphs: a control code (C0, DEL or C1) was never written by the
// program, and must never reach a terminal from a reader.
bool HoldsControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Compared as unsigned: where char is signed, the bytes of glyphs beyond ASCII would be
    // negative and count as below 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return true;
    // In UTF-8 the C1 codes are 0xC2 followed by 0x80 to 0x9F. From 0xA0 on the pair is a
    // printable character, such as C2 A3 for the pound sign, and passes.
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseHistoryFields(const std::vector<std::string>& fields, HistoryLine& line,
                        std::string& why) {
  // The count comes first because the fixed indexes below, up to 9, rely on it. Each check stops
  // at the first fault found, so on false the line may be partly filled and must not be used.
  if (fields.size() != kHistoryColumnCount) {
    why = std::to_string(fields.size()) + " fields, not " + std::to_string(kHistoryColumnCount);
    return false;
  }
  for (std::size_t i = 0; i < kHistoryColumnCount; ++i) {
    if (!HoldsControl(fields[i])) continue;
    why = std::string(kHistoryColumns[i]) + ": holds a control character";
    return false;
  }
  line.time = fields[0];
  if (!IsIsoMoment(line.time)) {
    why = "time: not a moment such as 2026-12-21T09:30:00+00:00";
    return false;
  }
  std::string iso;
  line.date = fields[1];
  // Only the validity matters here: the converted date is dropped, and the line keeps the text as
  // the file has it.
  if (!IsoDate(line.date, iso)) {
    why = "date: not a date such as 12/21/26";
    return false;
  }
  bool known = false;
  for (std::size_t k = 0; k < std::size(kKindNames); ++k) {
    if (fields[2] != kKindNames[k]) continue;
    line.change = static_cast<HistoryKind>(k);
    known = true;
  }
  if (!known) {
    why = "change: not a change the program makes";
    return false;
  }
  line.stock_number = fields[3];
  if (line.stock_number.empty()) {
    why = "stock_number: empty";
    return false;
  }
  static constexpr const char* kNumberNames[] = {"on_hand_before", "on_hand_after", "quantity"};
  std::optional<double>* numbers[] = {&line.on_hand_before, &line.on_hand_after, &line.quantity};
  for (int k = 0; k < 3; ++k) {
    // Fields 4 to 6 are the three quantities. ReadQuantity clears its target first, so an empty
    // column does not keep the number of the row before when the same line is reused.
    if (!ReadQuantity(fields[4 + static_cast<std::size_t>(k)], *numbers[k])) {
      why = std::string(kNumberNames[k]) + ": not a number";
      return false;
    }
  }
  line.order_number = fields[7];
  line.supplier = fields[8];
  line.detail = fields[9];
  return true;
}

namespace {

// Feeds the file's lines, one at a time, to the row handler.
class LineReader {
 public:
  // Only references are kept, so the splitter and both callbacks must outlive the reader.
  LineReader(const HistoryRowSplitter& split, const HistoryVisitor& on_line,
             const HistoryComplaint& on_bad)
      : split_(split), on_line_(on_line), on_bad_(on_bad) {}

  void Row(std::string_view row) {
    // Rows that are refused count too, so the number reported is the row's place in the file.
    ++number_;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (!split_(row, fields_, why_)) return on_bad_(number_, why_);
    // The first row is never taken as a change, even if it reads as one. A wrong header costs one
    // complaint, and the rows after it are still read.
    if (number_ == 1) {
      bool header = fields_.size() == kHistoryColumnCount;
      for (std::size_t i = 0; header && i < kHistoryColumnCount; ++i) {
        header = fields_[i] == kHistoryColumns[i];
      }
      if (!header) on_bad_(number_, "not the history's header row");
      return;
    }
    if (!ParseHistoryFields(fields_, line_, why_)) return on_bad_(number_, why_);
    on_line_(number_, line_);
  }

  // The rows ending in `chunk`; the part after its last line end waits in `carry`.
  void Chunk(std::string_view chunk, std::string& carry) {
    // With the chunks "ab LF cd" and "e LF f", the first gives the row ab and leaves cd in carry;
    // the second completes it to cde and leaves f. A row lying whole within a chunk is passed on
    // as a view, without a copy.
    std::size_t start = 0;
    for (std::size_t lf = chunk.find('\n'); lf != std::string_view::npos;
         lf = chunk.find('\n', start)) {
      if (carry.empty()) {
        Row(chunk.substr(start, lf - start));
      } else {
        carry.append(chunk.substr(start, lf - start));
        Row(carry);
        carry.clear();
      }
      start = lf + 1;
    }
    carry.append(chunk.substr(start));
  }

  // Room reserved and never used is zero bytes after the last line end.
  void End(const std::string& carry) {
    // A last row without its line end is still read. Zero bytes after such text are passed along
    // with it, and the control character check then refuses the row.
    if (carry.find_first_not_of('\0') != std::string::npos) Row(carry);
  }

 private:
  const HistoryRowSplitter& split_;
  const HistoryVisitor& on_line_;
  const HistoryComplaint& on_bad_;
  long number_ = 0;
  std::vector<std::string> fields_;
  HistoryLine line_;
  std::string why_;
};

}  // namespace

bool ReadHistory(const std::filesystem::path& file, const HistoryRowSplitter& split,
                 const HistoryVisitor& on_line, const HistoryComplaint& on_bad, bool& missing,
                 std::string& why) {
  missing = false;
  int fd = -1;
  try {
    fd = OpenFile(file, OpenMode{}, kHistoryReadLocation);
  } catch (const Failure& failure) {
    // Only a file that is not there counts as an empty history; any other failure to open is an
    // error for the caller.
    if (failure.code() == kFileNotFound) {
      missing = true;
      return true;
    }
    why = "cannot be opened (error " + std::to_string(failure.code()) + ")";
    return false;
  }
  LineReader reader(split, on_line, on_bad);
  std::string carry;
  std::string buf(1 << 16, '\0');
  std::int64_t at = 0;
  try {
    for (;;) {
      // The position moves on by what was really read, so a short read loses nothing; only a read
      // of zero bytes ends the loop.
      const std::size_t got = ReadAt(fd, buf.data(), buf.size(), at, kHistoryReadLocation);
      if (got == 0) break;
      at += static_cast<std::int64_t>(got);
      reader.Chunk(std::string_view(buf.data(), got), carry);
    }
  } catch (const Failure& failure) {
    CloseFile(fd);
    // Rows of earlier blocks have already gone to the callbacks, so after false the caller holds
    // only part of the history.
    why = "cannot be read (error " + std::to_string(failure.code()) + ")";
    return false;
  }
  CloseFile(fd);
  reader.End(carry);
  return true;
}

void ReadHistoryBytes(std::string_view bytes, const HistoryRowSplitter& split,
                      const HistoryVisitor& on_line, const HistoryComplaint& on_bad) {
  LineReader reader(split, on_line, on_bad);
  std::string carry;
  // The whole file is one chunk here, so only a last row without a line end is copied into carry.
  reader.Chunk(bytes, carry);
  reader.End(carry);
}

}  // namespace qs
