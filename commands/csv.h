// Comma-separated values as RFC 4180 has them: fields quoted when they hold a comma, a
// double quote or a line end, quotes doubled inside, CR LF after each row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

// One field, quoted when it needs to be.
std::string CsvField(std::string_view text);
// A row of fields and its CR LF.
std::string CsvRow(const std::vector<std::string>& fields);

struct CsvRecord {
  long line;  // the line of the file where the row starts
  std::vector<std::string> fields;
};

// Reads every row. Rows may end with CR LF or LF alone (spreadsheets write either), a
// quoted field may hold line ends, empty lines are skipped and a UTF-8 byte-order mark
// at the start is dropped. False, with the line and the reason, for a quote that is never
// closed or text after a closing quote.
bool ParseCsv(std::string_view bytes, std::vector<CsvRecord>& rows, long& bad_line,
              std::string& why);

}  // namespace qs
