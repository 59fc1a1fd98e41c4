// The import command: a file imported into an empty folder exports back the same; items
// land in the slots the item screen gives and keep its protections; with one row refused
// nothing at all is written and every refusal is listed.
#include <gtest/gtest.h>

#include "commands/commands.h"
#include "items/items.h"
#include "tests/support/command_fixture.h"

namespace qs {
namespace {

using test::Capture;
using test::CommandRun;
using test::kItemHeader;

CommandRun Import(const test::Rig& rig, ImportWhat what, const std::string& csv,
                  bool dry_run = false) {
  rig.WriteBytes("in.csv", csv);
  std::string file = rig.Path("in.csv").string();
  return Capture([&](std::FILE* out, std::FILE* err) {
    return RunImport(rig.dir, what, file, dry_run, out, err);
  });
}

std::string ExportCsv(const test::Rig& rig, ExportWhat what) {
  return Capture([&](std::FILE* out, std::FILE* err) {
           return RunExport(rig.dir, what, ExportFormat::kCsv, false, out, err);
         })
      .out;
}

TEST(ImportCommand, AFileImportedIntoAnEmptyFolderExportsBackTheSame) {
  test::Rig rig;
  rig.Install();
  const std::string items =
      kItemHeader +
      "1,BOLT-10,active,0,Café table,12.99,EA,19.5,10,20,5,3,0,129.9\r\n"
      "2,\"NUT, \"\"M8\"\"\",active,0,Nut 8µm ½,0.25,BX,0.5,200,150,40,7,300,50\r\n"
      "3,  SPACED,active,0,,0,,0,0,0,0,0,0,0\r\n";
  CommandRun run = Import(rig, ImportWhat::kItems, items);
  EXPECT_EQ(run.out,
            "add: slot 1: 'BOLT-10'\nadd: slot 2: 'NUT, \"M8\"'\nadd: slot 3: '  SPACED'\n"
            "items: 3 added, 0 changed, 0 unchanged\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ExportCsv(rig, ExportWhat::kItems), items);
  // Stored as the item screen stores typed values, the PC characters as their bytes.
  EXPECT_EQ(rig.Bytes("INVENT2.DAT").substr(74, 74),
            test::DetailBytes("Nut 8\xE6m \xAB", "0.25", "BX", "0.5", "200", "150", "40", "7",
                              "    300"));

  const std::string suppliers =
      "number,name,address,city_state,zip,phone,account\r\n"
      "3,ACME FASTENERS,1 MILL RD,\"TOLEDO, OH\",43601,555-0101,A-17\r\n"
      "7,KöLN IMPORTS,,,,,\r\n";
  run = Import(rig, ImportWhat::kSuppliers, suppliers);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ExportCsv(rig, ExportWhat::kSuppliers), suppliers);
}

TEST(ImportCommand, ANewItemTakesTheSlotAndTheBytesTheItemScreenGivesIt) {
  // Three records in one block: the screen's lookup counts the two zero records after them.
  test::Rig screen;
  screen.Install();
  test::WriteShop(screen);
  screen.Start();
  screen.Keys("NEW-1\rMODEL 7\rEA\r1.25\r2.5\r7\r20\r5\r3\rY");
  screen.Run(ItemScreen);

  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  CommandRun run = Import(rig, ImportWhat::kItems,
                          "stock_number,description,unit,cost,price,on_hand,average_quantity,"
                          "reorder_level,supplier\nNEW-1,MODEL 7,EA,1.25,2.5,7,20,5,3\n");
  EXPECT_EQ(run.out, "add: slot 6: 'NEW-1'\nitems: 1 added, 0 changed, 0 unchanged\n");
  EXPECT_EQ(rig.Bytes("INVENT.DAT"), screen.Bytes("INVENT.DAT"));
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), screen.Bytes("INVENT2.DAT"));
}

TEST(ImportCommand, PresentItemsChangeOnlyInTheGivenColumnsAndOnOrderKeepsItsReorderLevel) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  CommandRun run = Import(rig, ImportWhat::kItems,
                          "stock_number,cost,reorder_level\r\n"
                          "BOLT-10,13.5,6\r\n"
                          "\"NUT, \"\"M8\"\"\",0.3,99\r\n");
  EXPECT_EQ(run.out,
            "change: slot 1: 'BOLT-10'\n"
            "change: slot 3: 'NUT, \"M8\"' (reorder_level kept: the item is on order)\n"
            "items: 0 added, 2 changed, 0 unchanged\n");
  EXPECT_EQ(run.status, 0);
  std::string details = rig.Bytes("INVENT2.DAT");
  EXPECT_EQ(details.substr(0, 74),
            test::DetailBytes("Caf\x82 table", "13.5", "EA", "19.5", "10", "20", "6", "3"));
  EXPECT_EQ(details.substr(148, 74), test::DetailBytes("Nut 8\xE6m \xAB", "0.3", "BX", ".5", "200",
                                                       "150", "40", "7", "    300"));
}

TEST(ImportCommand, ADryRunSaysWhatWouldChangeAndWritesNothing) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  auto before = test::FolderState(rig.dir);
  rig.WriteBytes("in.csv", "stock_number,cost\nBOLT-10,12.99\nNEW-2,4\n");
  before["in.csv"] = rig.Bytes("in.csv");
  CommandRun run = Capture([&](std::FILE* out, std::FILE* err) {
    return RunImport(rig.dir, ImportWhat::kItems, rig.Path("in.csv").string(), true, out, err);
  });
  EXPECT_EQ(run.out,
            "add: slot 6: 'NEW-2'\n"
            "items: 1 added, 0 changed, 1 unchanged (dry run: nothing written)\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(test::FolderState(rig.dir), before);
}

TEST(ImportCommand, OneBadRowWritesNothing) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  rig.WriteBytes("in.csv", "stock_number,cost\nBOLT-10,14\nNEW-3,abc\nNEW-4,1\n");
  auto before = test::FolderState(rig.dir);
  std::string file = rig.Path("in.csv").string();
  CommandRun run = Capture([&](std::FILE* out, std::FILE* err) {
    return RunImport(rig.dir, ImportWhat::kItems, file, false, out, err);
  });
  EXPECT_EQ(run.err, file + ":line 3: cost: 'abc' is not a number\n" + file +
                         ": 1 refusal; nothing written\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(test::FolderState(rig.dir), before);
}

TEST(ImportCommand, EveryRefusalIsListedWithItsLineAndColumn) {
  test::Rig rig;
  test::WriteInstallationFiles(rig.dir, 2000, 50);
  test::WriteShop(rig);
  rig.WriteBytes("INVENT.DAT",
                 test::Blocks(test::ItemBytes("BOLT-10", 'A') + test::ItemBytes("", ' ') +
                              test::ItemBytes("COMPOSING", 'C', " 8")));
  std::string csv =
      "stock_number,description,on_hand,supplier,unit\n"
      "A1,\"a description of twenty-six\",1,1,EA\n"  // line 2
      "A2,price €,1,1,EA\n"                          // line 3
      "A3,x,1,51,EA\n"                               // line 4
      ",x,1,1,EA\n"                                  // line 5
      "A1,x,1,1,EA\n"                                // line 6
      "A5,x,1\n"                                     // line 7
      "COMPOSING,x,1,1,EA\n"                         // line 8
      "A6,x,-3,1,EA\n"                               // line 9
      "A7,\xC3(,1,1,EA\n"                            // line 10
      "A8,x,1234567,1,EA\n"                          // line 11
      "\"A9\nB\",\"two\nlines\",1,1,EAX\n"           // lines 12 and 13
      "A10,ok,1,1,EA\n";
  CommandRun run = Import(rig, ImportWhat::kItems, csv);
  std::string f = rig.Path("in.csv").string();
  EXPECT_EQ(run.err,
            f +
                ":line 2: description: 'a description of twenty-six' is longer than the 25 "
                "characters the field holds\n" +
                f + ":line 3: description: U+20AC has no PC character\n" + f +
                ":line 4: supplier: 51 is beyond the supplier limit 50\n" + f +
                ":line 5: stock_number: empty\n" + f +
                ":line 6: stock_number: 'A1' is also on line 2\n" + f +
                ":line 7: row: 3 values where the header has 5\n" + f +
                ":line 8: stock_number: 'COMPOSING' is on the purchase order being entered; "
                "finish that order first\n" +
                f + ":line 9: on_hand: a new item cannot start below 0\n" + f +
                ":line 10: description: not UTF-8\n" + f +
                ":line 11: on_hand: '1234567' is longer than the 6 characters the field "
                "holds\n" +
                f + ":line 12: stock_number: U+000A has no PC character\n" + f +
                ":line 12: description: U+000A has no PC character\n" + f +
                ":line 12: unit: 'EAX' is longer than the 2 characters the field holds\n" + f +
                ": 13 refusals; nothing written\n");
  EXPECT_EQ(run.status, 1);
}

TEST(ImportCommand, AHeaderWithUnknownTwiceNamedOrMissingColumnsIsRefused) {
  test::Rig rig;
  rig.Install();
  CommandRun run = Import(rig, ImportWhat::kItems, "cost,colour,cost\n1,red,2\n");
  std::string f = rig.Path("in.csv").string();
  EXPECT_EQ(run.err,
            f +
                ":line 1: colour: not a column of items (slot,stock_number,status,order_number,"
                "description,cost,unit,price,on_hand,average_quantity,reorder_level,supplier,ytd,"
                "value)\n" +
                f + ":line 1: cost: named twice\n" + f +
                ":line 1: stock_number: missing; every row needs it\n" + f +
                ": 3 refusals; nothing written\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(rig.Exists("INVENT.DAT"));
}

TEST(ImportCommand, NumbersAreStoredAsTheirPlainDecimalsAndMustFitTheirFields) {
  test::Rig rig;
  rig.Install();
  CommandRun run = Import(rig, ImportWhat::kItems,
                          "stock_number,cost,price,on_hand,ytd\n"
                          "A,12.50, 1e2 ,+7,999999\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(rig.Bytes("INVENT2.DAT").substr(0, 74),
            test::DetailBytes("", "12.5", "", "100", "7", "", "", "", " 999999"));
  run = Import(rig, ImportWhat::kItems, "stock_number,cost,ytd\nB,123456789,1234567\n");
  std::string f = rig.Path("in.csv").string();
  EXPECT_EQ(run.err, f +
                         ":line 2: cost: '123456789' is longer than the 8 characters the field "
                         "holds\n" +
                         f +
                         ":line 2: ytd: 1234567 does not fit the 7 characters of the field "
                         "(999999 at most)\n" +
                         f + ": 2 refusals; nothing written\n");
}

TEST(ImportCommand, NoItemBeyondTheCapacity) {
  test::Rig rig;
  rig.Install(3);
  CommandRun run = Import(rig, ImportWhat::kItems, "stock_number\nA\nB\nC\n");
  EXPECT_EQ(run.err, rig.Path("in.csv").string() +
                         ":line 4: stock_number: no slot left for 'C': the folder holds at most 2 "
                         "items\n" +
                         rig.Path("in.csv").string() + ": 1 refusal; nothing written\n");
  EXPECT_FALSE(rig.Exists("INVENT.DAT"));
}

TEST(ImportCommand, EverySlotBelowTheCapacityTakesAnItem) {
  // CAPACITY 2000: slot 1999, the last, keeps the stock number NEW without a present item.
  test::Rig rig;
  rig.Install(2000);
  std::string items;
  for (int i = 1; i < 1999; ++i) items += test::ItemBytes("S" + std::to_string(i), 'A');
  rig.WriteBytes("INVENT.DAT", test::Blocks(items + test::ItemBytes("NEW", ' ')));
  const std::string f = rig.Path("in.csv").string();
  CommandRun full = Import(rig, ImportWhat::kItems, "stock_number\nNEW\nMORE\n");
  EXPECT_EQ(full.err, f +
                          ":line 3: stock_number: no slot left for 'MORE': the folder holds at "
                          "most 1999 items\n" +
                          f + ": 1 refusal; nothing written\n");
  CommandRun run = Import(rig, ImportWhat::kItems, "stock_number\nNEW\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(rig.Bytes("INVENT.DAT") == test::Blocks(items + test::ItemBytes("NEW", 'A')));
}

TEST(ImportCommand, SuppliersWithinTheLimitWithANameKeepingWhatTheFileDoesNotGive) {
  test::Rig rig;
  test::WriteInstallationFiles(rig.dir, 2000, 50);
  test::WriteShop(rig);
  std::string f = rig.Path("in.csv").string();
  CommandRun refused = Import(rig, ImportWhat::kSuppliers,
                              "number,name\n51,FAR AWAY\n2.5,HALF\n4,\n3,ACME\n3,AGAIN\n");
  EXPECT_EQ(refused.err, f + ":line 2: number: '51' is not a supplier number from 1 to 50\n" + f +
                             ":line 3: number: '2.5' is not a supplier number from 1 to 50\n" + f +
                             ":line 4: name: empty; a supplier needs a name\n" + f +
                             ":line 6: number: 3 is also on line 5\n" + f +
                             ": 4 refusals; nothing written\n");
  CommandRun run = Import(rig, ImportWhat::kSuppliers, "number,name\n3,ACME BOLTS\n1,NEW ONE\n");
  EXPECT_EQ(run.out,
            "change: supplier 3: 'ACME BOLTS'\nadd: supplier 1: 'NEW ONE'\n"
            "suppliers: 1 added, 1 changed, 0 unchanged\n");
  EXPECT_EQ(ExportCsv(rig, ExportWhat::kSuppliers),
            "number,name,address,city_state,zip,phone,account\r\n"
            "1,NEW ONE,,,,,\r\n"
            "3,ACME BOLTS,1 MILL RD,\"TOLEDO, OH\",43601,555-0101,A-17\r\n"
            "7,KöLN IMPORTS,,,,,\r\n");
}

TEST(ImportCommand, AFolderNotSetUpIsNotImportedInto) {
  test::Rig rig;
  CommandRun run = Import(rig, ImportWhat::kItems, "stock_number\nA\n");
  EXPECT_EQ(run.err, "quillstock: import: MACHINE.DAT in " + rig.dir.string() +
                         " is missing or unreadable; start quillstock there once to set the "
                         "folder up (quillstock check says more)\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(rig.Exists("INVENT.DAT"));
}

}  // namespace
}  // namespace qs
