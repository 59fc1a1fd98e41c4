// The workbook an export writes (`--format xlsx`), through libxlsxwriter, as the module
// quillstock-xlsx.so, loaded only when a workbook is asked for: the program itself links
// none of the library's dependencies. One sheet: a bold header row frozen above the rest,
// texts (stock numbers, accounts, zip codes, phone numbers among them) as text cells in
// columns formatted as text, so that a spreadsheet keeps their leading zeros, numbers as
// numbers, and each column as wide as its longest value. The library writes a file: the
// workbook is made in a scratch folder of its own in the folder the request names (from
// TMPDIR, never the data folder), then copied to the output and removed.
#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/export_rows.h"
#include "commands/numbers.h"
#include "os/file_io.h"

namespace qs {

namespace {

// The width a spreadsheet shows a text in, in characters: UTF-8 continuation bytes take
// no room of their own.
std::size_t ShownWidth(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

class Workbook : public RowWriter {
 public:
  Workbook(std::FILE* out, const std::vector<std::string>& columns, std::string folder,
           const char* sheet)
      : out_(out),
        folder_(std::move(folder)),
        path_(folder_ + "/export.xlsx"),
        widths_(columns.size()),
        text_(columns.size()) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to a scratch file as they come
    options.tmpdir = folder_.data();
    options.use_zip64 = LXW_TRUE;  // a sheet of a million rows is over 4 GiB unpacked
    book_ = workbook_new_opt(path_.c_str(), &options);
    if (book_ == nullptr) return;
    sheet_ = workbook_add_worksheet(book_, sheet);
    header_ = workbook_add_format(book_);
    format_set_bold(header_);
    text_format_ = workbook_add_format(book_);
    format_set_num_format(text_format_, "@");
    for (std::size_t i = 0; i < columns.size(); ++i) {
      Check(worksheet_write_string(sheet_, 0, Column(i), columns[i].c_str(), header_));
      widths_[i] = ShownWidth(columns[i]);
    }
    worksheet_freeze_panes(sheet_, 1, 0);
  }
  ~Workbook() override {
    if (book_ != nullptr) workbook_close(book_);  // frees it; the file goes with the folder
    RemoveScratchFolder(folder_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  bool ready() const { return book_ != nullptr && sheet_ != nullptr; }

  void Add(const Row& row) override {
    ++row_;
    if (row_ >= LXW_ROW_MAX) {
      if (error_.empty()) error_ = "more rows than a worksheet holds (1048575)";
      return;
    }
    for (std::size_t i = 0; i < row.size() && i < widths_.size(); ++i) {
      const Cell& cell = row[i];
      if (cell.is_text) {
        text_[i] = true;
        widths_[i] = std::max(widths_[i], ShownWidth(cell.text));
        if (!cell.text.empty()) {
          Check(worksheet_write_string(sheet_, row_, Column(i), cell.text.c_str(), text_format_));
        }
      } else if (cell.number) {
        widths_[i] = std::max(widths_[i], Decimal(cell).size());
        Check(worksheet_write_number(sheet_, row_, Column(i), DecimalValue(cell), nullptr));
      }
    }
  }

  bool Finish(std::string& error) override {
    for (std::size_t i = 0; i < widths_.size(); ++i) {
      // A little room beside the longest value, as a spreadsheet's own fitting leaves.
      Check(worksheet_set_column(sheet_, Column(i), Column(i),
                                 static_cast<double>(std::min<std::size_t>(widths_[i], 60)) + 2,
                                 text_[i] ? text_format_ : nullptr));
    }
    lxw_error closed = workbook_close(book_);
    book_ = nullptr;
    if (error_.empty() && closed != LXW_NO_ERROR) {
      error_ = std::string("the workbook could not be made: ") + lxw_strerror(closed);
    }
    if (error_.empty()) CopyOut();
    if (!error_.empty()) {
      error = error_;
      return false;
    }
    return true;
  }

 private:
  static lxw_col_t Column(std::size_t i) { return static_cast<lxw_col_t>(i); }

  void Check(lxw_error result) {
    if (result != LXW_NO_ERROR && error_.empty()) {
      error_ = std::string("the workbook could not be made: ") + lxw_strerror(result);
    }
  }

  void CopyOut() {
    switch (CopyFileTo(path_, out_)) {
      case CopyResult::kCopied:
        return;
      case CopyResult::kCannotRead:
        error_ = "the workbook could not be read back from " + folder_;
        return;
      case CopyResult::kCannotWrite:
        error_ = "cannot write the output";
        return;
    }
  }

  std::FILE* out_;
  std::string folder_;
  std::string path_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* header_ = nullptr;
  lxw_format* text_format_ = nullptr;
  lxw_row_t row_ = 0;
  std::vector<std::size_t> widths_;
  std::vector<bool> text_;
  std::string error_;
};

}  // namespace

}  // namespace qs

extern "C" __attribute__((visibility("default"))) qs::RowWriter* quillstock_open_workbook(
    const qs::WorkbookRequest* request, std::string* error) {
  const std::string pattern = std::string(request->scratch_folder) + "/quillstock-xlsx-XXXXXX";
  std::string why;
  const std::string folder = qs::MakeScratchFolder(pattern, why).string();
  if (folder.empty()) {
    *error = "no scratch folder for the workbook in " + pattern.substr(0, pattern.rfind('/')) +
             ": " + why;
    return nullptr;
  }
  auto* book = new qs::Workbook(request->out, *request->columns, folder, request->sheet);
  if (!book->ready()) {
    delete book;
    *error = "the workbook could not be started in " + folder;
    return nullptr;
  }
  return book;
}
