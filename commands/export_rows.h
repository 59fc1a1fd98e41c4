// The rows an export writes and the writers they go to, one row at a time as the records are
// read: CSV and JSON (export_text.cpp) and the workbook (workbook.cpp, a module of its own).
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qs {

// One exported value: a text, or a number (none when the field cannot be read as one) with,
// for a number read from a field, the decimal the screen shows for it in `text`.
struct Cell {
  bool is_text;
  std::string text;
  std::optional<float> number;
};

using Row = std::vector<Cell>;

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  virtual void Add(const Row& row) = 0;
  // Ends the output and puts it out; false, with the one line that says why, when it could
  // not be written.
  virtual bool Finish(std::string& error) = 0;
};

// RFC 4180 with a header row; a JSON array of objects keyed by the columns.
std::unique_ptr<RowWriter> CsvWriter(std::FILE* out, const std::vector<std::string>& columns);
std::unique_ptr<RowWriter> JsonWriter(std::FILE* out, const std::vector<std::string>& columns);

// The decimal a number cell is exported as: the one the screen shows, else the plain decimal
// of its value; and the same as a double, so 12.99 stays 12.99 and not the single's
// 12.9899997...
std::string Decimal(const Cell& cell);
double DecimalValue(const Cell& cell);

// What the workbook module is asked for: one sheet named `sheet` with the header row, put
// out on `out` when it is finished, made meanwhile in a folder of its own in `scratch_folder`.
struct WorkbookRequest {
  std::FILE* out;
  const std::vector<std::string>* columns;
  const char* sheet;
  const char* scratch_folder;
};
// Makes the workbook writer; null with `error` set when it cannot (no room for its scratch
// file, say).
using WorkbookFactory = RowWriter* (*)(const WorkbookRequest* request, std::string* error);
// The workbook module as an export is handed it: its factory (null when the module could not
// be loaded) and the folder its scratch folder is made in, as the program's settings say.
struct WorkbookMaker {
  WorkbookFactory open = nullptr;
  std::string scratch_folder;
};
inline constexpr const char* kWorkbookFactoryName = "quillstock_open_workbook";
inline constexpr const char* kWorkbookModuleName = "quillstock-xlsx.so";

}  // namespace qs
