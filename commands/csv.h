// Comma-separated values as RFC 4180 has them: fields quoted when they hold a comma, a
// double quote or a line end, quotes doubled inside, CR LF after each row. Read a row at a
// time from a source of bytes, so a file is never held whole, with the separator the header
// line uses (a comma, a semicolon or a tab: spreadsheets in many locales write semicolons).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// One field, quoted when it needs to be.
std::string CsvField(std::string_view text);
// A row of fields and its CR LF.
std::string CsvRow(const std::vector<std::string>& fields);

struct CsvRecord {
  long line = 0;  // the line of the file where the row starts
  std::vector<std::string> fields;
};

// Why a reading stopped before the end of the input.
enum class CsvFault {
  kNone,
  kUnclosedQuote,   // a quoted field is never closed
  kTextAfterQuote,  // something other than a separator or a line end after a closing quote
  kUtf16,           // the input begins with a UTF-16 byte-order mark
  kRowTooLong,      // a row longer than the reader's row limit
  kInputTooLong,    // more bytes than the reader's input limit
};

// Reads rows one by one. Rows may end with CR LF, LF alone or CR alone (old Mac files); a
// quoted field may hold line ends; a UTF-8 byte-order mark at the start is dropped. The
// separator is the first comma, semicolon or tab outside quotes of the first row (the
// header), a comma when that row has none; after it, the other two are plain characters.
// An empty line is a row of one empty field.
class CsvReader {
 public:
  // Fills up to `size` bytes of `buf` and says how many; 0 at the end of the input.
  using Source = std::function<std::size_t(char* buf, std::size_t size)>;

  CsvReader(Source source, std::uint64_t most_bytes, std::size_t most_row_bytes);

  // The next row; false at the end of the input or at a fault.
  bool Next(CsvRecord& row);

  CsvFault fault() const { return fault_; }
  // The line the fault is on, and one sentence saying what it is.
  long fault_line() const { return fault_line_; }
  std::string FaultText() const;
  char separator() const { return separator_; }

 private:
  static constexpr int kEnd = -1;

  int Peek();
  int Get();
  bool Fill(std::size_t want);
  std::uint64_t Position() const { return taken_ - (have_ - at_); }
  void StartOfInput();
  bool IsSeparator(int c);
  bool AtRowEnd();
  void SkipRowEnd();
  bool ReadField(std::string& field);
  bool ReadQuoted(std::string& field);
  void ReadPlain(std::string& field);
  bool Fail(CsvFault fault, long line);

  Source source_;
  std::uint64_t most_bytes_;
  std::size_t most_row_bytes_;
  std::vector<char> buffer_;
  std::size_t at_ = 0, have_ = 0;
  std::uint64_t taken_ = 0;      // bytes read from the source so far
  std::uint64_t row_start_ = 0;  // bytes of the input before the row under way
  bool started_ = false;
  bool ended_ = false;
  char separator_ = ',';
  bool separator_known_ = false;
  long line_ = 1;
  CsvFault fault_ = CsvFault::kNone;
  long fault_line_ = 0;
};

// A source reading `bytes`, for a caller that holds the input whole.
CsvReader::Source CsvBytes(std::string_view bytes);

}  // namespace qs
