// The comma-separated text files CHK.DAT, MACHINE.DAT and LPO.DAT: their values, how they
// are written (quoted texts, bare number texts, CR LF, 0x1A, 128-byte blocks) and read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/locations.h"

namespace qs {

// CHK.DAT
struct SettingsFile {
  std::string CHKMARK = " ";
  std::string CHKDATE;
  float CHKCOUNT = 0;
  float CHKMENU = 0;
};

// MACHINE.DAT; before it is read every value is empty or zero, but for RETKEY.
struct InstallationFile {
  float CAPACITY = 0;
  std::string COMPANY;
  std::string STREET;
  std::string CITYST;
  float ZIP = 0;
  std::string PHONE;
  float TAXRATE = 0;
  std::string INSTTEXT;
  float SUPPMAX = 0;
  float RETKEY = 13;  // Return is recognised even when MACHINE.DAT could not be read
};

// One value of a text-file line.
struct TextValue {
  bool is_text;
  std::string text;
  float number;
};
inline TextValue Txt(std::string s) {
  return {true, std::move(s), 0};
}
inline TextValue Num(float v) {
  return {false, {}, v};
}

// The bytes of a text file holding these lines.
std::string FormatTextFile(const std::vector<std::vector<TextValue>>& lines);

// Reads the values of a text file in order, as texts; a missing value fails with 62.
class TextFileReader {
 public:
  TextFileReader(std::string_view bytes, int location);
  std::string Text();
  float Number();

 private:
  std::string Next(bool* quoted);
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int location_;
};

// The bytes of each file, for a change that replaces it along with others.
std::string SettingsFileBytes(const SettingsFile& s);
std::string InstallationFileBytes(const InstallationFile& m);
std::string LpoFileBytes(float next_po);

SettingsFile ReadSettingsFile(const std::filesystem::path& path);
void WriteSettingsFile(const std::filesystem::path& path, const SettingsFile& s);
InstallationFile ReadInstallationFile(const std::filesystem::path& path);
void WriteInstallationFile(const std::filesystem::path& path, const InstallationFile& m);
float ReadLpoFile(const std::filesystem::path& path);
void WriteLpoFile(const std::filesystem::path& path, float next_po);

}  // namespace qs
