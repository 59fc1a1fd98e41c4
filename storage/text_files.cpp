// The text files' one format: writing, reading, and the three files built on it.
#include "storage/text_files.h"

#include "os/file_io.h"
#include "storage/record_file.h"
#include "text/failure.h"
#include "text/number_text.h"

namespace qs {

// Values are parted by commas within a line and every line ends in CR LF. The quotes around texts
// are what lets the reader tell a text from a number and keep commas inside it.
std::string FormatTextFile(const std::vector<std::vector<TextValue>>& lines) {
  std::string out;
  for (const auto& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i > 0) out += ',';
      if (line[i].is_text) {
        out += '"' + line[i].text + '"';
      } else {
        out += BareNumberText(line[i].number);
      }
    }
    out += "\r\n";
  }
  out += '\x1a';
  // Rounds up to whole blocks: 129 bytes become 256, while 128 stay 128. The zero bytes come after
  // the 0x1A mark, where the reader no longer looks.
  out.resize((out.size() + kBlockLen - 1) / kBlockLen * kBlockLen, '\0');
  return out;
}

TextFileReader::TextFileReader(std::string_view bytes, int location)
    : bytes_(bytes), location_(location) {
  // Cutting at the first 0x1A keeps the padding from being taken for a value; without a mark, all
  // the bytes count.
  std::size_t end = bytes_.find('\x1a');
  if (end != std::string_view::npos) bytes_ = bytes_.substr(0, end);
}

// Takes one value and leaves pos_ behind its comma. Line ends separate values just as commas do,
// so callers depend on the order of values, not on the lines.
std::string TextFileReader::Next(bool* quoted) {
  auto at_end = [&] { return pos_ >= bytes_.size(); };
  // Leading blanks and line ends between values are skipped.
  while (!at_end() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\r' || bytes_[pos_] == '\n')) {
    ++pos_;
  }
  if (at_end()) throw Failure(kInputPastEnd, location_);
  std::string value;
  *quoted = bytes_[pos_] == '"';
  if (*quoted) {
    ++pos_;
    // Commas are kept here, but a line end closes the text even when its closing quote is missing.
    while (!at_end() && bytes_[pos_] != '"' && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') {
      value += bytes_[pos_++];
    }
    if (!at_end() && bytes_[pos_] == '"') ++pos_;
    while (!at_end() && bytes_[pos_] == ' ') ++pos_;
  } else {
    while (!at_end() && bytes_[pos_] != ',' && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') {
      value += bytes_[pos_++];
    }
    while (!value.empty() && value.back() == ' ') value.pop_back();
  }
  // Only one comma is taken, so an empty value keeps its place: 1,,2 gives "1", "" and "2".
  if (!at_end() && bytes_[pos_] == ',') ++pos_;
  return value;
}

std::string TextFileReader::Text() {
  bool quoted;
  return Next(&quoted);
}

// A quoted value counts as 0 but is still consumed, so the values after it stay in step.
float TextFileReader::Number() {
  bool quoted;
  std::string v = Next(&quoted);
  return quoted ? 0.0f : ReadNumber(v);
}

SettingsFile ReadSettingsFile(const std::filesystem::path& path) {
  std::string bytes = ReadWholeFile(path, kChkLocation);
  // The reader keeps only a view, so bytes must live as long as r.
  TextFileReader r(bytes, kChkLocation);
  SettingsFile s;
  s.CHKMARK = r.Text();
  s.CHKDATE = r.Text();
  s.CHKCOUNT = r.Number();
  s.CHKMENU = r.Number();
  return s;
}

std::string SettingsFileBytes(const SettingsFile& s) {
  return FormatTextFile({{Txt(s.CHKMARK), Txt(s.CHKDATE), Num(s.CHKCOUNT), Num(s.CHKMENU)}});
}

void WriteSettingsFile(const std::filesystem::path& path, const SettingsFile& s) {
  ReplaceFile(path, SettingsFileBytes(s), kChkWriteLocation);
}

InstallationFile ReadInstallationFile(const std::filesystem::path& path) {
  std::string bytes = ReadWholeFile(path, kMachineLocation);
  TextFileReader r(bytes, kMachineLocation);
  InstallationFile m;
  // Must follow the order in InstallationFileBytes. A file with too few values throws before m is
  // returned.
  m.CAPACITY = r.Number();
  m.COMPANY = r.Text();
  m.STREET = r.Text();
  m.CITYST = r.Text();
  m.ZIP = r.Number();
  m.PHONE = r.Text();
  m.TAXRATE = r.Number();
  m.INSTTEXT = r.Text();
  m.SUPPMAX = r.Number();
  m.RETKEY = r.Number();
  return m;
}

std::string InstallationFileBytes(const InstallationFile& m) {
  return FormatTextFile({{Num(m.CAPACITY), Txt(m.COMPANY), Txt(m.STREET), Txt(m.CITYST), Num(m.ZIP),
                          Txt(m.PHONE), Num(m.TAXRATE)},
                         {Txt(m.INSTTEXT), Num(m.SUPPMAX), Num(m.RETKEY)}});
}

void WriteInstallationFile(const std::filesystem::path& path, const InstallationFile& m) {
  ReplaceFile(path, InstallationFileBytes(m), kMachineWriteLocation);
}

float ReadLpoFile(const std::filesystem::path& path) {
  std::string bytes = ReadWholeFile(path, kLpoLocation);
  TextFileReader r(bytes, kLpoLocation);
  // Only the first value is used; whatever follows it is ignored.
  return r.Number();
}

std::string LpoFileBytes(float next_po) {
  return FormatTextFile({{Num(next_po)}});
}

void WriteLpoFile(const std::filesystem::path& path, float next_po) {
  ReplaceFile(path, LpoFileBytes(next_po), kLpoWriteLocation);
}

}  // namespace qs
