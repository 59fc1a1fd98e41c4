// The workbook export of the real program: read back from the zip it writes (the sheet's
// XML through `unzip`), texts that look like numbers are text cells, quantities and money
// are numbers, the header row is frozen and each column is as wide as its longest value;
// nothing is left in the scratch folder or the data folder.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "commands/commands.h"
#include "tests/support/command_fixture.h"
#include "tests/support/command_process.h"
#include "tests/support/tmux_session.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// An item whose stock number and a supplier whose zip, phone and account a spreadsheet would
// take for numbers and lose the leading zeros of.
void WriteZeros(const Rig& rig) {
  rig.WriteBytes("INVENT.DAT", Blocks(ItemBytes("00123", 'A')));
  rig.WriteBytes("INVENT2.DAT", Blocks(DetailBytes("Caf\x82 table, oak", "12.99", "EA", "19.5",
                                                   "10", "20", "5", "1")));
  rig.WriteBytes("SUPPLIER.DAT", Blocks(SupplierBytes({"ACME FASTENERS", "1 MILL RD", "BOSTON, MA",
                                                       "02134", "0161 555", "00777"})));
}

// The named part of the workbook, as the export wrote it to `file`.
std::string Part(const fs::path& file, const std::string& part) {
  return Shell("unzip -p '" + file.string() + "' '" + part + "'");
}

// The cell at `ref` ("B2") of a sheet's XML: its whole element, or empty when there is none.
std::string CellAt(const std::string& sheet, const std::string& ref) {
  std::smatch m;
  std::regex cell("<c r=\"" + ref + "\"[^>]*(/>|>.*?</c>)");
  return std::regex_search(sheet, m, cell) ? m.str(0) : "";
}

struct Export {
  ProcessRun run;
  fs::path file;
};

Export ExportWorkbook(const Rig& rig, const std::string& what, const fs::path& scratch) {
  ::setenv("TMPDIR", scratch.c_str(), 1);
  Export e{RunCommand({"-d", rig.dir.string(), "export", what, "--format", "xlsx"}),
           scratch / (what + ".xlsx")};
  ::unsetenv("TMPDIR");
  std::ofstream(e.file, std::ios::binary) << e.run.out;
  return e;
}

TEST(WorkbookExport, TextsStayTextNumbersAreNumbersAndTheHeaderIsFrozen) {
  Rig rig, scratch;
  rig.Install();
  WriteZeros(rig);
  auto before = FolderState(rig.dir);
  struct Case {
    std::string what;
    std::string sheet_name;
    // Cells of row 2: a text's inline string, a number's value.
    std::vector<std::pair<std::string, std::string>> texts, numbers;
    std::vector<std::pair<int, std::size_t>> widths;  // column, its longest value
  };
  const Case cases[] = {
      {"items",
       "items",
       {{"B2", "00123"}, {"C2", "active"}, {"E2", "Café table, oak"}, {"G2", "EA"}},
       {{"A2", "1"}, {"F2", "12.99"}, {"H2", "19.5"}, {"I2", "10"}, {"N2", "129.9"}},
       {{2, std::string("stock_number").size()}, {5, std::string("Café table, oak").size() - 1}}},
      {"suppliers",
       "suppliers",
       {{"B2", "ACME FASTENERS"}, {"E2", "02134"}, {"F2", "0161 555"}, {"G2", "00777"}},
       {{"A2", "1"}},
       {{2, std::string("ACME FASTENERS").size()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Export e = ExportWorkbook(rig, c.what, scratch.dir);
    ASSERT_EQ(e.run.status, 0) << e.run.err;
    EXPECT_EQ(e.run.err, "");
    std::string sheet = Part(e.file, "xl/worksheets/sheet1.xml");
    ASSERT_NE(sheet.find("<sheetData>"), std::string::npos) << sheet.substr(0, 400);
    EXPECT_NE(sheet.find("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
                         "state=\"frozen\"/>"),
              std::string::npos);
    EXPECT_NE(CellAt(sheet, "A1")
                  .find("<t>" + std::string(c.what == "items" ? "slot" : "number") + "</t>"),
              std::string::npos);
    for (const auto& [ref, text] : c.texts) {
      std::string cell = CellAt(sheet, ref);
      EXPECT_NE(cell.find("t=\"inlineStr\""), std::string::npos) << ref << ": " << cell;
      EXPECT_NE(cell.find("<t>" + text + "</t>"), std::string::npos) << ref << ": " << cell;
    }
    for (const auto& [ref, value] : c.numbers) {
      std::string cell = CellAt(sheet, ref);
      EXPECT_EQ(cell.find(" t=\""), std::string::npos) << ref << ": " << cell;
      EXPECT_NE(cell.find("<v>" + value + "</v>"), std::string::npos) << ref << ": " << cell;
    }
    // Each column fits its longest value, header included, with a little room.
    for (const auto& [column, longest] : c.widths) {
      std::smatch m;
      std::regex col("<col min=\"" + std::to_string(column) + "\" max=\"" + std::to_string(column) +
                     "\" width=\"([0-9.]+)\"");
      ASSERT_TRUE(std::regex_search(sheet, m, col)) << column;
      double width = std::stod(m.str(1));
      EXPECT_GE(width, static_cast<double>(longest)) << column;
      EXPECT_LE(width, static_cast<double>(longest) + 3) << column;
    }
    EXPECT_NE(Part(e.file, "xl/workbook.xml").find("name=\"" + c.sheet_name + "\""),
              std::string::npos);
    fs::remove(e.file);
    // The scratch folder under TMPDIR went with the run; the data folder is as it was but
    // for the lock file.
    EXPECT_TRUE(fs::is_empty(scratch.dir));
    auto now = FolderState(rig.dir);
    now.erase("INUSE.LCK");
    EXPECT_EQ(now, before);
  }
}

TEST(WorkbookExport, ANumberColumnLeftEmptyIsABlankCell) {
  Rig rig, scratch;
  rig.Install();
  WriteZeros(rig);
  // A cost too large to read: a complaint, an empty cell, exit status 1.
  rig.WriteBytes("INVENT2.DAT",
                 Blocks(DetailBytes("x", "9E+99", "EA", "19.5", "10", "20", "5", "1")));
  Export e = ExportWorkbook(rig, "items", scratch.dir);
  EXPECT_EQ(e.run.status, 1);
  EXPECT_EQ(e.run.err, "INVENT2.DAT: record 1: cost: too large to read; left empty\n");
  std::string sheet = Part(e.file, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(CellAt(sheet, "F2"), "");
  EXPECT_NE(CellAt(sheet, "H2").find("<v>19.5</v>"), std::string::npos);
}

TEST(WorkbookExport, RefusedWithOneLineWhereItCannotBeMade) {
  Rig rig;
  rig.Install();
  WriteZeros(rig);
  // A terminal would take some of the workbook's bytes as its commands.
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::FILE* terminal = ::fdopen(slave, "w");
  CommandRun to_terminal = Capture([&](std::FILE*, std::FILE* err) {
    return RunExport(rig.dir, ExportWhat::kItems, ExportFormat::kXlsx, false, terminal, err);
  });
  std::fclose(terminal);
  ::close(master);
  EXPECT_EQ(to_terminal.status, 2);
  EXPECT_EQ(to_terminal.err,
            "quillstock: export: a workbook is not for the terminal; send it to a file (> "
            "x.xlsx)\n");
  // Without the module.
  CommandRun no_module = Capture([&](std::FILE* out, std::FILE* err) {
    return RunExport(rig.dir, ExportWhat::kItems, ExportFormat::kXlsx, false, out, err);
  });
  EXPECT_EQ(no_module.status, 2);
  EXPECT_EQ(no_module.out, "");
  EXPECT_EQ(no_module.err,
            "quillstock: export: the workbook writer (quillstock-xlsx.so) cannot be loaded\n");
  // No scratch folder to be had.
  Export e = ExportWorkbook(rig, "items", rig.dir / "NOT-THERE");
  EXPECT_EQ(e.run.status, 2);
  EXPECT_EQ(e.run.out, "");
  EXPECT_EQ(e.run.err.rfind("quillstock: export: no scratch folder for the workbook in " +
                                (rig.dir / "NOT-THERE").string() + ": ",
                            0),
            0u)
      << e.run.err;
}

}  // namespace
}  // namespace qs::test
