// Writing and reading CSV. Written by hand: the format is a few rules, and no Debian-packaged
// C++ library for it is as small and as strict about the line numbers of refusals.
#include "commands/csv.h"

namespace qs {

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

bool ParseCsv(std::string_view bytes, std::vector<CsvRecord>& rows, long& bad_line,
              std::string& why) {
  // On false, `rows` keeps the rows read before the bad one; `bad_line` and `why` are set only
  // then.
  rows.clear();
  std::size_t i = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  long line = 1;
  // A CR ends a row only with an LF right after it; a CR alone stays in the field as data.
  auto at_row_end = [&](std::size_t k) {
    return k >= bytes.size() || bytes[k] == '\n' ||
           (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n');
  };
  auto skip_row_end = [&] {
    if (i < bytes.size() && bytes[i] == '\r') ++i;
    if (i < bytes.size() && bytes[i] == '\n') ++i;
    ++line;
  };
  while (i < bytes.size()) {
    // No record is made, but the line is still counted, so later refusals name the right line.
    if (at_row_end(i)) {  // an empty line
      skip_row_end();
      continue;
    }
    CsvRecord row{line, {}};
    for (;;) {
      std::string field;
      if (i < bytes.size() && bytes[i] == '"') {
        // By the time the bytes run out, `line` has moved on to the end of the file; the opening
        // quote's line is the useful one.
        long opened = line;
        ++i;
        for (;;) {
          if (i >= bytes.size()) {
            bad_line = opened;
            why = "a quoted field is never closed";
            return false;
          }
          char c = bytes[i++];
          if (c == '"') {
            if (i < bytes.size() && bytes[i] == '"') {
              field += '"';
              ++i;
              continue;
            }
            break;
          }
          // Counting LF alone makes a CR LF inside quotes one line, not two.
          if (c == '\n') ++line;
          field += c;
        }
        if (i < bytes.size() && bytes[i] != ',' && !at_row_end(i)) {
          bad_line = line;
          why = "text after the closing quote of a field";
          return false;
        }
      } else {
        while (i < bytes.size() && bytes[i] != ',' && !at_row_end(i)) field += bytes[i++];
      }
      row.fields.push_back(std::move(field));
      if (i < bytes.size() && bytes[i] == ',') {
        // Going round again even at the end of the bytes gives "a," its second, empty field.
        ++i;
        continue;
      }
      break;
    }
    rows.push_back(std::move(row));
    // The last row may lack a line end.
    if (i < bytes.size()) skip_row_end();
  }
  return true;
}

}  // namespace qs
