// The export command: items, suppliers and open order lines, as CSV and as JSON, with the
// PC characters of the texts in UTF-8.
#include <gtest/gtest.h>

#include "commands/commands.h"
#include "storage/journal.h"
#include "tests/support/command_fixture.h"

namespace qs {
namespace {

using test::Capture;
using test::CommandRun;

// Runs the export command against a scratch folder and compares the text it puts out, and often
// its complaints and exit status too, with exact expected strings. Each case first lays out the
// folder through the rig, either as the shared shop or as records built byte by byte, then calls
// this helper, which hands the command two streams and gives back what went into each along with
// the status. The cases hold the command to 0 for a full export, 1 when a value or record had to
// be left out and 2 when it would not run.
CommandRun Export(const test::Rig& rig, ExportWhat what, ExportFormat format, bool all = false) {
  return Capture([&](std::FILE* out, std::FILE* err) {
    return RunExport(rig.dir, what, format, all, out, err);
  });
}

TEST(ExportCommand, ItemsAsCsv) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  CommandRun run = Export(rig, ExportWhat::kItems, ExportFormat::kCsv);
  // Slot 2 is deleted and so missing here. The last column is worked out as cost times on hand:
  // 12.99 x 10 = 129.9 and 0.25 x 200 = 50. A text holding a comma or a quote is quoted with its
  // quotes doubled.
  EXPECT_EQ(run.out,
            "slot,stock_number,status,order_number,description,cost,unit,price,on_hand,"
            "average_quantity,reorder_level,supplier,ytd,value\r\n"
            "1,BOLT-10,active,0,Café table,12.99,EA,19.5,10,20,5,3,0,129.9\r\n"
            "3,\"NUT, \"\"M8\"\"\",on_order,7,Nut 8µm ½,0.25,BX,0.5,200,150,40,7,300,50\r\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(ExportCommand, AllItemsTakeInTheDeletedSlots) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  CommandRun run = Export(rig, ExportWhat::kItems, ExportFormat::kCsv, true);
  // The text looked for runs from the end of the row before to the start of slot 3, so it also
  // proves that the deleted slot stands in its place in slot order. Its stock number is empty, but
  // its other fields still come out.
  EXPECT_NE(run.out.find("\r\n2,,deleted,0,old,1,EA,2,1,1,1,3,0,1\r\n3,"), std::string::npos)
      << run.out;
}

TEST(ExportCommand, ItemsAsJson) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  CommandRun run = Export(rig, ExportWhat::kItems, ExportFormat::kJson);
  // The same two items as in the CSV, with the amounts as bare numbers and the quotes in the stock
  // number escaped by a backslash instead of doubled.
  EXPECT_EQ(run.out, R"([
  {
    "slot": 1,
    "stock_number": "BOLT-10",
    "status": "active",
    "order_number": 0,
    "description": "Café table",
    "cost": 12.99,
    "unit": "EA",
    "price": 19.5,
    "on_hand": 10,
    "average_quantity": 20,
    "reorder_level": 5,
    "supplier": 3,
    "ytd": 0,
    "value": 129.9
  },
  {
    "slot": 3,
    "stock_number": "NUT, \"M8\"",
    "status": "on_order",
    "order_number": 7,
    "description": "Nut 8µm ½",
    "cost": 0.25,
    "unit": "BX",
    "price": 0.5,
    "on_hand": 200,
    "average_quantity": 150,
    "reorder_level": 40,
    "supplier": 7,
    "ytd": 300,
    "value": 50
  }
]
)");
  EXPECT_EQ(run.status, 0);
}

TEST(ExportCommand, SuppliersInUseAndOpenLines) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  EXPECT_EQ(Export(rig, ExportWhat::kSuppliers, ExportFormat::kCsv).out,
            "number,name,address,city_state,zip,phone,account\r\n"
            "3,ACME FASTENERS,1 MILL RD,\"TOLEDO, OH\",43601,555-0101,A-17\r\n"
            "7,KöLN IMPORTS,,,,,\r\n");
  // An order line shows the stock number of the item in the slot it names: slot 3 gives the nut.
  EXPECT_EQ(Export(rig, ExportWhat::kOrders, ExportFormat::kCsv).out,
            "record,order_number,date,supplier,slot,stock_number,quantity\r\n"
            "1,7,12/20/26,7,3,\"NUT, \"\"M8\"\"\",100\r\n");
  EXPECT_EQ(Export(rig, ExportWhat::kOrders, ExportFormat::kJson).out,
            "[\n  {\n    \"record\": 1,\n    \"order_number\": 7,\n    \"date\": \"12/20/26\",\n"
            "    \"supplier\": 7,\n    \"slot\": 3,\n    \"stock_number\": \"NUT, \\\"M8\\\"\",\n"
            "    \"quantity\": 100\n  }\n]\n");
}

TEST(ExportCommand, AnEmptyFolderGivesTheHeaderOrAnEmptyArray) {
  test::Rig rig;
  // Nothing is installed here, so the data files are missing altogether. The output must still be
  // something a reader can parse: a header row, or an array with no elements.
  EXPECT_EQ(Export(rig, ExportWhat::kSuppliers, ExportFormat::kCsv).out,
            "number,name,address,city_state,zip,phone,account\r\n");
  EXPECT_EQ(Export(rig, ExportWhat::kItems, ExportFormat::kJson).out, "[]\n");
  EXPECT_FALSE(rig.Exists("INVENT.DAT"));  // reading creates nothing
}

TEST(ExportCommand, ControlBytesLeaveAsTheirPcGlyphsAndHugeNumbersAreLeftEmpty) {
  test::Rig rig;
  // The second item has a status letter the program does not know, so its whole row is dropped,
  // while the first item loses only the values that cannot be read.
  rig.WriteBytes("INVENT.DAT",
                 test::Blocks(test::ItemBytes("A\x0D\x1B", 'A') + test::ItemBytes("B", 'Q')));
  rig.WriteBytes("INVENT2.DAT",
                 test::Blocks(test::DetailBytes("t\x07", "9E99", "", "1E30", "1E30", "", "", "")));
  CommandRun run = Export(rig, ExportWhat::kItems, ExportFormat::kCsv);
  // 1E30 leaves as the number written in the field, not as single precision holds it.
  EXPECT_NE(run.out.find("\r\n1,A♪←,active,0,t•,,,1000000000000000000000000000000,"
                         "1000000000000000000000000000000,0,0,0,0,\r\n"),
            std::string::npos)
      << run.out;
  // Cost 9E99 leaves its own column empty and the value column with it, since there is no cost to
  // multiply by. Blank number fields such as the reorder level come out as 0 without a complaint.
  // Either complaint is enough to turn the status to 1, though a row was written.
  EXPECT_EQ(run.err,
            "INVENT2.DAT: record 1: cost: too large to read; left empty\n"
            "INVENT.DAT: record 2: status: not one the program uses; left out\n");
  EXPECT_EQ(run.status, 1);
}

TEST(ExportCommand, WaitsForACutOffChangeToBeFinished) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  // A well-formed journal stands for a change that was committed but not carried out. Exporting
  // now could show half of it, so the command writes no rows and asks for a start.
  rig.WriteBytes("JOURNAL.DAT", EncodeJournal({JournalStep::Replace("LPO.DAT", "9\r\n")}));
  CommandRun run = Export(rig, ExportWhat::kItems, ExportFormat::kCsv);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "quillstock: export: a change was cut off before it was finished; start quillstock "
            "in " +
                rig.dir.string() + " once to finish it\n");
  EXPECT_EQ(run.status, 2);
  // One a start would refuse: starting again would not help.
  rig.WriteBytes("JOURNAL.DAT", "HOLD1.DAT");
  run = Export(rig, ExportWhat::kItems, ExportFormat::kCsv);
  EXPECT_EQ(run.err,
            "quillstock: export: a change was cut off and its journal cannot be trusted (error 72 "
            "at 1065); quillstock check says how to be rid of it\n");
  EXPECT_EQ(run.status, 2);
}

// Records are read a window of the file at a time: one that lies across two windows (a
// 110-byte supplier record does every few hundred) reads as whole as any other, and so does an
// open line's item looked up far behind or ahead of the line.
TEST(ExportCommand, RecordsAcrossTheReadWindowsReadWhole) {
  test::Rig rig;
  rig.Install();
  std::string suppliers, items, lines;
  std::string expected_suppliers = "number,name,address,city_state,zip,phone,account\r\n";
  std::string expected_lines = "record,order_number,date,supplier,slot,stock_number,quantity\r\n";
  for (int n = 1; n <= 700; ++n) {
    std::string name = "SUPPLIER " + std::to_string(n);
    // The number in the name and the account equals the record's place in the file, so a record
    // read from the wrong offset shows up as a mismatch. 700 records of 110 bytes make 77,000
    // bytes.
    suppliers += test::SupplierBytes({name, "", "", "", "", "A-" + std::to_string(n)});
    expected_suppliers += std::to_string(n) + "," + name;
    expected_suppliers += ",,,,,A-" + std::to_string(n) + "\r\n";
    items += test::ItemBytes("ITEM-" + std::to_string(n), 'A');
  }
  // Lines naming slots from the end of INVENT.DAT back to its start.
  for (int n = 1; n <= 700; ++n) {
    std::string slot = std::to_string(701 - n);
    lines += test::LineBytes(slot, "5", "1", 'A', "1");
    expected_lines += std::to_string(n) + ",5,12/20/26,1," + slot;
    expected_lines += ",ITEM-" + slot + ",1\r\n";
  }
  rig.WriteBytes("SUPPLIER.DAT", test::Blocks(suppliers));
  rig.WriteBytes("INVENT.DAT", test::Blocks(items));
  rig.WriteBytes("OPENPO.DAT", test::Blocks(lines));
  EXPECT_EQ(Export(rig, ExportWhat::kSuppliers, ExportFormat::kCsv).out, expected_suppliers);
  EXPECT_EQ(Export(rig, ExportWhat::kOrders, ExportFormat::kCsv).out, expected_lines);
}

}  // namespace
}  // namespace qs
