// The export's text formats, written a row at a time: CSV, and JSON laid out as one
// array indented by two, each object made by nlohmann-json and put in place as it comes.
#include <nlohmann/json.hpp>
#include <string>

#include "commands/csv.h"
#include "commands/export_rows.h"
#include "commands/numbers.h"

namespace qs {

std::string Decimal(const Cell& cell) {
  return cell.text.empty() ? PlainNumber(*cell.number) : cell.text;
}

double DecimalValue(const Cell& cell) {
  return std::stod(Decimal(cell));
}

namespace {

bool Put(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

bool Done(std::FILE* out, bool written, std::string& error) {
  if (!written || std::fflush(out) != 0 || std::ferror(out) != 0) {
    error = "cannot write the output";
    return false;
  }
  return true;
}

class Csv : public RowWriter {
 public:
  Csv(std::FILE* out, const std::vector<std::string>& columns) : out_(out) {
    written_ = Put(out_, CsvRow(columns));
  }
  void Add(const Row& row) override {
    fields_.clear();
    for (const Cell& cell : row) {
      if (cell.is_text) {
        fields_.push_back(cell.text);
      } else {
        fields_.push_back(cell.number ? Decimal(cell) : "");
      }
    }
    written_ &= Put(out_, CsvRow(fields_));
  }
  bool Finish(std::string& error) override { return Done(out_, written_, error); }

 private:
  std::FILE* out_;
  std::vector<std::string> fields_;
  bool written_ = true;
};

// A JSON number of the same plain decimal: whole values as integers, others as the double
// nearest that decimal.
nlohmann::ordered_json JsonNumber(const std::string& plain) {
  if (plain.find('.') == std::string::npos && plain.size() <= 15) {
    return std::stoll(plain);
  }
  return std::stod(plain);
}

class Json : public RowWriter {
 public:
  Json(std::FILE* out, const std::vector<std::string>& columns) : out_(out), columns_(columns) {}
  void Add(const Row& row) override {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Cell& cell = row[i];
      if (cell.is_text) {
        object[columns_[i]] = cell.text;
      } else if (cell.number) {
        object[columns_[i]] = JsonNumber(Decimal(cell));
      } else {
        object[columns_[i]] = nullptr;
      }
    }
    // The object one level in: each of its lines indented by two more.
    std::string text = object.dump(2);
    std::string indented = rows_ == 0 ? "[\n  " : ",\n  ";
    for (char c : text) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    ++rows_;
    written_ &= Put(out_, indented);
  }
  bool Finish(std::string& error) override {
    written_ &= Put(out_, rows_ == 0 ? "[]\n" : "\n]\n");
    return Done(out_, written_, error);
  }

 private:
  std::FILE* out_;
  const std::vector<std::string>& columns_;
  long rows_ = 0;
  bool written_ = true;
};

}  // namespace

std::unique_ptr<RowWriter> CsvWriter(std::FILE* out, const std::vector<std::string>& columns) {
  return std::make_unique<Csv>(out, columns);
}

std::unique_ptr<RowWriter> JsonWriter(std::FILE* out, const std::vector<std::string>& columns) {
  return std::make_unique<Json>(out, columns);
}

}  // namespace qs
