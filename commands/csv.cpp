// Writing and reading CSV. Written by hand: the format is a few rules, and no Debian-packaged
// C++ library for it reads a row at a time while keeping the line numbers of refusals, CR-only
// line ends and the header's separator as this reader does.
#include "commands/csv.h"

#include <algorithm>
#include <cstring>

namespace qs {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

// Blanks and an empty text go out bare; the four characters searched for are what force quotes.
// The text 3/4" bolt becomes "3/4"" bolt".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += CsvField(fields[i]);
  }
  return out + "\r\n";
}

CsvReader::Source CsvBytes(std::string_view bytes) {
  return [bytes](char* buf, std::size_t size) mutable {
    std::size_t n = std::min(size, bytes.size());
    std::memcpy(buf, bytes.data(), n);
    bytes.remove_prefix(n);
    return n;
  };
}

CsvReader::CsvReader(Source source, std::uint64_t most_bytes, std::size_t most_row_bytes)
    : source_(std::move(source)),
      most_bytes_(most_bytes),
      most_row_bytes_(most_row_bytes),
      buffer_(kChunk) {}

// Keeps the bytes not yet read and adds to them until `want` are there or the input ends.
// Reading stops at the first chunk beyond the input limit: a longer input is never read whole,
// whatever it holds.
bool CsvReader::Fill(std::size_t want) {
  if (fault_ != CsvFault::kNone) return false;
  if (have_ - at_ >= want) return true;
  std::memmove(buffer_.data(), buffer_.data() + at_, have_ - at_);
  have_ -= at_;
  at_ = 0;
  while (!ended_ && have_ < want) {
    std::size_t n = source_(buffer_.data() + have_, buffer_.size() - have_);
    if (n == 0) {
      ended_ = true;
      break;
    }
    have_ += n;
    taken_ += n;
    if (taken_ > most_bytes_) {
      at_ = have_ = 0;
      return Fail(CsvFault::kInputTooLong, line_);
    }
  }
  return have_ - at_ >= want;
}

int CsvReader::Peek() {
  if (!Fill(1)) return kEnd;
  return static_cast<unsigned char>(buffer_[at_]);
}

int CsvReader::Get() {
  int c = Peek();
  if (c == kEnd) return kEnd;
  ++at_;
  if (Position() - row_start_ > most_row_bytes_) {
    Fail(CsvFault::kRowTooLong, line_);
    return kEnd;
  }
  return c;
}

bool CsvReader::Fail(CsvFault fault, long line) {
  if (fault_ == CsvFault::kNone) {
    fault_ = fault;
    fault_line_ = line;
  }
  return false;
}

// A UTF-8 byte-order mark is dropped; a UTF-16 one stops the reading, as every byte after
// it would be misread.
void CsvReader::StartOfInput() {
  started_ = true;
  Fill(3);
  std::string_view first(buffer_.data() + at_, have_ - at_);
  if (first.substr(0, 2) == "\xFF\xFE" || first.substr(0, 2) == "\xFE\xFF") {
    Fail(CsvFault::kUtf16, 1);
  } else if (first.substr(0, 3) == "\xEF\xBB\xBF") {
    at_ += 3;
  }
}

bool CsvReader::IsSeparator(int c) {
  if (separator_known_) return c == separator_;
  if (c != ',' && c != ';' && c != '\t') return false;
  separator_ = static_cast<char>(c);
  separator_known_ = true;
  return true;
}

bool CsvReader::AtRowEnd() {
  int c = Peek();
  return c == kEnd || c == '\n' || c == '\r';
}

// LF, CR LF or CR alone.
void CsvReader::SkipRowEnd() {
  if (Get() == '\r' && Peek() == '\n') Get();
  ++line_;
}

void CsvReader::ReadPlain(std::string& field) {
  while (!AtRowEnd() && !IsSeparator(Peek())) field += static_cast<char>(Get());
}

bool CsvReader::ReadQuoted(std::string& field) {
  long opened = line_;
  Get();  // the opening quote
  for (;;) {
    int c = Get();
    if (c == kEnd) return Fail(CsvFault::kUnclosedQuote, opened);
    if (c == '"') {
      if (Peek() != '"') break;
      Get();
    }
    // A line end inside the field counts as one line, whichever kind it is.
    if (c == '\n' || (c == '\r' && Peek() != '\n')) ++line_;
    field += static_cast<char>(c);
  }
  if (!AtRowEnd() && !IsSeparator(Peek())) return Fail(CsvFault::kTextAfterQuote, line_);
  return true;
}

bool CsvReader::ReadField(std::string& field) {
  field.clear();
  if (Peek() == '"') return ReadQuoted(field);
  ReadPlain(field);
  return fault_ == CsvFault::kNone;
}

bool CsvReader::Next(CsvRecord& row) {
  if (!started_) StartOfInput();
  row.fields.clear();
  row.line = line_;
  row_start_ = Position();
  if (fault_ != CsvFault::kNone || Peek() == kEnd) return false;
  for (;;) {
    std::string field;
    if (!ReadField(field)) return false;
    row.fields.push_back(std::move(field));
    if (AtRowEnd()) break;
    Get();  // the separator
  }
  // The header line decides the separator: without one, it is a comma.
  if (row.fields.size() > 1 || !row.fields[0].empty()) separator_known_ = true;
  if (Peek() != kEnd) SkipRowEnd();
  return fault_ == CsvFault::kNone;
}

std::string CsvReader::FaultText() const {
  switch (fault_) {
    case CsvFault::kNone:
      return "";
    case CsvFault::kUnclosedQuote:
      return "a quoted field is never closed";
    case CsvFault::kTextAfterQuote:
      return "text after the closing quote of a field";
    case CsvFault::kUtf16:
      return "the file is UTF-16 (it begins with a UTF-16 byte-order mark); save it as CSV "
             "UTF-8";
    case CsvFault::kRowTooLong:
      return "a row longer than " + std::to_string(most_row_bytes_) + " bytes; no row is that long";
    case CsvFault::kInputTooLong:
      return "more than " + std::to_string(most_bytes_) + " bytes";
  }
  return "";
}

}  // namespace qs
