// The import command: a file imported into an empty folder exports back the same; items
// land in the slots the item screen gives and keep its protections; with one row refused
// nothing at all is written and every refusal is listed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "items/items.h"
#include "storage/journal.h"
#include "tests/support/command_fixture.h"
#include "tests/support/crafted_journals.h"

namespace qs {
namespace {

using test::Capture;
using test::CommandRun;
using test::kItemHeader;

// Runs the import with the test's text as its input and captures both output streams and the
// status. The text is written as in.csv inside the shop folder itself, so a test that compares the
// folder before and after must count that file in its expected state. A second call on the same
// rig overwrites in.csv, and its messages carry the same path.
CommandRun Import(const test::Rig& rig, ImportWhat what, const std::string& csv,
                  bool dry_run = false) {
  rig.WriteBytes("in.csv", csv);
  std::string file = rig.Path("in.csv").string();
  return Capture([&](std::FILE* out, std::FILE* err) {
    return RunImport(rig.dir, what, file, dry_run, out, err);
  });
}

// Returns standard output alone: the status and the error text of the export are dropped, so an
// export that fails shows up here as a text that differs from the expected one.
std::string ExportCsv(const test::Rig& rig, ExportWhat what) {
  return Capture([&](std::FILE* out, std::FILE* err) {
           return RunExport(rig.dir, what, ExportFormat::kCsv, false, out, err);
         })
      .out;
}

TEST(ImportCommand, AFileImportedIntoAnEmptyFolderExportsBackTheSame) {
  test::Rig rig;
  rig.Install();
  // The rows are written in the exact form the export gives, because the same string is compared
  // with the export below. That includes CR LF line ends, doubled quotes and the computed last
  // column: value is cost times on_hand, 12.99 x 10 = 129.9 and 0.25 x 200 = 50. Row 3 keeps its
  // two leading blanks and has zeros where a number is blank.
  const std::string items =
      kItemHeader +
      "1,BOLT-10,active,0,Café table,12.99,EA,19.5,10,20,5,3,0,129.9\r\n"
      "2,\"NUT, \"\"M8\"\"\",active,0,Nut 8µm ½,0.25,BX,0.5,200,150,40,7,300,50\r\n"
      "3,  SPACED,active,0,,0,,0,0,0,0,0,0,0\r\n";
  CommandRun run = Import(rig, ImportWhat::kItems, items);
  // The folder has no suppliers yet: the items naming them are taken, each with its notice.
  const std::string f = rig.Path("in.csv").string();
  EXPECT_EQ(run.out, "add: slot 1: 'BOLT-10'\n" + f +
                         ":line 2: supplier: 3 is not a supplier in use (notice)\n"
                         "add: slot 2: 'NUT, \"M8\"'\n" +
                         f +
                         ":line 3: supplier: 7 is not a supplier in use (notice)\n"
                         "add: slot 3: '  SPACED'\n"
                         "items: 3 added, 0 changed, 0 unchanged\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  // A detail record is 74 bytes long, so the check below starts at 74 to read slot 2. In the PC
  // character set µ is the byte E6 and ½ is AB. The year-to-date field is seven characters, filled
  // from the left with blanks: four blanks and 300.
  EXPECT_EQ(ExportCsv(rig, ExportWhat::kItems), items);
  // Stored as the item screen stores typed values, the PC characters as their bytes.
  EXPECT_EQ(rig.Bytes("INVENT2.DAT").substr(74, 74),
            test::DetailBytes("Nut 8\xE6m \xAB", "0.25", "BX", "0.5", "200", "150", "40", "7",
                              "    300"));

  // Suppliers 3 and 7 leave gaps at 1, 2 and 4 to 6. The export has to skip those numbers rather
  // than print empty rows, or the text would not come back the same.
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
  // This folder is the reference: the item is typed on the screen here and imported into a second,
  // equal folder below. Both must start from the same shop files, since whole data files are
  // compared at the end.
  screen.Install();
  test::WriteShop(screen);
  screen.Start();
  // The answers follow the order in which the screen asks: stock number, description, unit, cost,
  // price, on hand, average quantity, reorder level, supplier, then Y to accept. The import below
  // gives the same nine values under the matching column names.
  screen.Keys("NEW-1\rMODEL 7\rEA\r1.25\r2.5\r7\r20\r5\r3\rY");
  screen.Run(ItemScreen);

  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  CommandRun run = Import(rig, ImportWhat::kItems,
                          "stock_number,description,unit,cost,price,on_hand,average_quantity,"
                          "reorder_level,supplier\nNEW-1,MODEL 7,EA,1.25,2.5,7,20,5,3\n");
  // Slot 6 follows from the lookup: three stored records and two zero records make five, and the
  // new item goes after them. An import that took the first free record would pick a different
  // slot and fail the byte comparison.
  EXPECT_EQ(run.out, "add: slot 6: 'NEW-1'\nitems: 1 added, 0 changed, 0 unchanged\n");
  EXPECT_EQ(rig.Bytes("INVENT.DAT"), screen.Bytes("INVENT.DAT"));
  EXPECT_EQ(rig.Bytes("INVENT2.DAT"), screen.Bytes("INVENT2.DAT"));
}

TEST(ImportCommand, PresentItemsChangeOnlyInTheGivenColumnsAndOnOrderKeepsItsReorderLevel) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  // The file gives two columns besides the key, so the other fields have to stay as stored. The
  // second item is on order: its cost of 0.3 is taken, while the 99 for its reorder level is left
  // out and the 40 already there stays. The row still counts as changed, and the reason is told on
  // its change line.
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
  // Slot 1 begins at byte 0 and slot 3 at 2 x 74 = 148. In slot 3 the price is still stored as .5
  // and not 0.5, which shows that a column missing from the file keeps its very bytes and is not
  // read and written again in the plain form.
  EXPECT_EQ(details.substr(0, 74),
            test::DetailBytes("Caf\x82 table", "13.5", "EA", "19.5", "10", "20", "6", "3"));
  EXPECT_EQ(details.substr(148, 74), test::DetailBytes("Nut 8\xE6m \xAB", "0.3", "BX", ".5", "200",
                                                       "150", "40", "7", "    300"));
}

TEST(ImportCommand, ADryRunSaysWhatWouldChangeAndWritesNothing) {
  test::Rig rig;
  rig.Install();
  test::WriteShop(rig);
  // The state is taken before in.csv exists, so the file is added to the expected state by hand
  // two lines further down. Without that the comparison at the end would differ by the test's own
  // input.
  auto before = test::FolderState(rig.dir);
  rig.WriteBytes("in.csv", "stock_number,cost\nBOLT-10,12.99\nNEW-2,4\n");
  before["in.csv"] = rig.Bytes("in.csv");
  CommandRun run = Capture([&](std::FILE* out, std::FILE* err) {
    return RunImport(rig.dir, ImportWhat::kItems, rig.Path("in.csv").string(), true, out, err);
  });
  // BOLT-10 already costs 12.99, so its row is counted as unchanged and gets no line of its own.
  // The new item is reported with the slot it would get, although that slot is not taken.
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
  // The bad row stands between two good ones, so neither a change made before the refusal nor an
  // add after it may reach the files. Here in.csv is written before the state is taken, and the
  // expected state needs no correction.
  rig.WriteBytes("in.csv", "stock_number,cost\nBOLT-10,14\nNEW-3,abc\nNEW-4,1\n");
  auto before = test::FolderState(rig.dir);
  std::string file = rig.Path("in.csv").string();
  CommandRun run = Capture([&](std::FILE* out, std::FILE* err) {
    return RunImport(rig.dir, ImportWhat::kItems, file, false, out, err);
  });
  // With a refusal, standard output stays empty: the changes that would have been made for the
  // good rows are not announced either. The status is 1, which the tests here expect for refused
  // content, against 2 when the folder or the file cannot be used at all.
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
  // The header has three kinds of fault at once: an unknown name, a name given twice and the key
  // column missing. The data row below it is not judged, since without a usable header its values
  // have no columns.
  CommandRun run = Import(rig, ImportWhat::kItems, "cost,colour,cost\n1,red,2\n");
  std::string f = rig.Path("in.csv").string();
  // The header's problems are one refusal, on one line.
  EXPECT_EQ(run.err,
            f +
                ":line 1: header: 'colour': not a column of items (slot,stock_number,status,"
                "order_number,description,cost,unit,price,on_hand,average_quantity,reorder_level,"
                "supplier,ytd,value); 'cost': named twice; stock_number: missing; every row needs "
                "it\n" +
                f + ": 1 refusal; nothing written\n");
  EXPECT_EQ(run.status, 1);
  // Install alone leaves no item file in the folder, so its absence afterwards proves that the
  // refused import did not even create an empty one.
  EXPECT_FALSE(rig.Exists("INVENT.DAT"));
}

TEST(ImportCommand, NumbersAreStoredAsTheirPlainDecimalsAndMustFitTheirFields) {
  test::Rig rig;
  rig.Install();
  // The forms a number may take: 12.50 is stored as 12.5, 1e2 with blanks around it as 100, and +7
  // as 7. Columns that are not in the file are stored blank for a new item, not as 0.
  CommandRun run = Import(rig, ImportWhat::kItems,
                          "stock_number,cost,price,on_hand,ytd\n"
                          "A,12.50, 1e2 ,+7,999999\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(rig.Bytes("INVENT2.DAT").substr(0, 74),
            test::DetailBytes("", "12.5", "", "100", "7", "", "", "", " 999999"));
  // Both faults of the row are reported, so checking goes on after the first bad column. The cost
  // has nine characters for a field of eight. The year-to-date figure has seven digits, but its
  // field of seven keeps the first place blank, as in the stored " 999999" above, so six digits
  // are the most.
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
  // Fills slots 1 to 1998 with present items, so the record added after the loop lands in slot
  // 1999. With one item fewer there would still be a free slot and the first import below would
  // not be refused.
  for (int i = 1; i < 1999; ++i) items += test::ItemBytes("S" + std::to_string(i), 'A');
  rig.WriteBytes("INVENT.DAT", test::Blocks(items + test::ItemBytes("NEW", ' ')));
  const std::string f = rig.Path("in.csv").string();
  // NEW is given its old slot back because a record with that stock number and a blank status is
  // already there; MORE then finds nothing left. This import must write nothing, for the next one
  // starts from the same files and expects slot 1999 still to be waiting.
  CommandRun full = Import(rig, ImportWhat::kItems, "stock_number\nNEW\nMORE\n");
  EXPECT_EQ(full.err, f +
                          ":line 3: stock_number: no slot left for 'MORE': the folder holds at "
                          "most 1999 items\n" +
                          f + ": 1 refusal; nothing written\n");
  CommandRun run = Import(rig, ImportWhat::kItems, "stock_number\nNEW\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // The sole difference allowed is the status of the last record, from blank to A. Comparing with
  // == inside EXPECT_TRUE keeps a failure from printing two files of nearly two thousand records.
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
  // The earlier import was refused, so supplier 3 still has its first name here. The report
  // follows the order of the file, 3 before 1, while the export below follows the supplier
  // numbers. Address, zip, phone and account of supplier 3 stay, since the file has no columns for
  // them.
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

// The supplier limit itself is a supplier number, for an item's supplier as for a supplier;
// one above it, and 0 below the first, are not.
TEST(ImportCommand, TheSupplierLimitIsTheLastNumberTaken) {
  struct Case {
    ImportWhat what;
    std::string csv;
    int status;
  };
  // The loop sets up a new folder for each case with the limit at 50, so a supplier added by one
  // case cannot affect another. Just the status is compared; the text of the row and the error
  // output are printed when it differs.
  for (const Case& c : std::vector<Case>{
           {ImportWhat::kItems, "stock_number,supplier\nAT-LIMIT,50\n", 0},
           {ImportWhat::kItems, "stock_number,supplier\nOVER,51\n", 1},
           {ImportWhat::kSuppliers, "number,name\n50,LAST ONE\n", 0},
           {ImportWhat::kSuppliers, "number,name\n51,FAR AWAY\n", 1},
           {ImportWhat::kSuppliers, "number,name\n0,NONE\n", 1},
       }) {
    test::Rig rig;
    test::WriteInstallationFiles(rig.dir, 2000, 50);
    test::WriteShop(rig);
    CommandRun run = Import(rig, c.what, c.csv);
    EXPECT_EQ(run.status, c.status) << c.csv << run.err;
  }
}

TEST(ImportCommand, AFolderNotSetUpIsNotImportedInto) {
  test::Rig rig;
  // The helper still writes in.csv, so the folder exists and holds that one file. What is missing
  // is the setup: the import stops at MACHINE.DAT before it looks at rows, and returns 2 rather
  // than the 1 of a refused row.
  CommandRun run = Import(rig, ImportWhat::kItems, "stock_number\nA\n");
  EXPECT_EQ(run.err, "quillstock: import: MACHINE.DAT in " + rig.dir.string() +
                         " is missing or unreadable; start quillstock there once to set the "
                         "folder up (quillstock check says more)\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(rig.Exists("INVENT.DAT"));
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// Each of these files changes BOLT-10's cost to 13 and nothing else: the separator of the
// header, header names in any case and with blanks, every kind of line end, a byte-order
// mark, and the empty rows a spreadsheet leaves at the end are all read.
TEST(ImportCommand, TheCsvFilesSpreadsheetsWriteAreRead) {
  // The skipped field is what the summary adds after its counts, empty when no row was skipped. In
  // the last case four are counted: the blank line before the header, the row with a lone comma,
  // the blank line after the item and the row of blanks around a comma. Where a description is
  // given it equals the stored one, so cost remains the one difference.
  const struct {
    const char* what;
    std::string csv;
    std::string skipped;
  } cases[] = {
      {"semicolons", "stock_number;description;cost\nBOLT-10;\"Caf\xC3\xA9 table\";13\n", ""},
      {"tabs", "stock_number\tcost\r\nBOLT-10\t13\r\n", ""},
      {"a comma inside a semicolon file is text",
       "cost;description;stock_number\n13;\"Caf\xC3\xA9 table\";BOLT-10\n", ""},
      {"names in capitals and with blanks", " STOCK_NUMBER ,Cost\nBOLT-10,13\n", ""},
      {"CR-only line ends", "stock_number,cost\rBOLT-10,13\r", ""},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBFstock_number,cost\nBOLT-10,13\n", ""},
      {"one empty row", "stock_number,cost\nBOLT-10,13\n,\n", "; 1 empty row skipped"},
      {"empty rows and lines", "\nstock_number,cost\n,\nBOLT-10,13\n\n , \n",
       "; 4 empty rows skipped"},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    rig.Install();
    test::WriteShop(rig);
    CommandRun run = Import(rig, ImportWhat::kItems, c.csv);
    EXPECT_EQ(run.out, "change: slot 1: 'BOLT-10'\nitems: 0 added, 1 changed, 0 unchanged" +
                           c.skipped + "\n")
        << c.what << "\n"
        << run.err;
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(rig.Bytes("INVENT2.DAT").substr(0, 74),
              test::DetailBytes("Caf\x82 table", "13", "EA", "19.5", "10", "20", "5", "3"))
        << c.what;
  }
}

// The file named is read through a link as the person naming it meant; a folder, a FIFO (even
// with nobody writing to it) or a missing name is not a file, said at once with nothing read.
TEST(ImportCommand, TheFileNamedIsFollowedThroughALinkAndMustBeAPlainFile) {
  test::Rig rig;
  rig.Install();
  // The folder has no items yet, so ABC can come into the detail file through the link alone. The
  // check for 3.75 at the end therefore shows that the file behind the link was really read.
  rig.WriteBytes("in.csv", "stock_number,cost\nABC,3.75\n");
  std::filesystem::create_symlink(rig.Path("in.csv"), rig.Path("link.csv"));
  std::filesystem::create_directory(rig.Path("folder.csv"));
  // Opening a FIFO for reading normally waits for a writer, and none exists here. If the import
  // opened the name before checking what it is, this test would hang instead of failing.
  ASSERT_EQ(::mkfifo(rig.Path("fifo.csv").c_str(), 0600), 0);
  const struct {
    const char* name;
    int status;
    std::string err;
  } cases[] = {
      {"folder.csv", 2, "quillstock: import: 'FILE' is not a file\n"},
      {"fifo.csv", 2, "quillstock: import: 'FILE' is not a file\n"},
      {"missing.csv", 2, "quillstock: import: 'FILE' is not a file\n"},
      {"link.csv", 0, ""},
  };
  for (const auto& c : cases) {
    const std::string file = rig.Path(c.name).string();
    CommandRun run = Capture([&](std::FILE* out, std::FILE* err) {
      return RunImport(rig.dir, ImportWhat::kItems, file, false, out, err);
    });
    std::string err = c.err;
    // The expected texts hold FILE where the path belongs, because the path is known only once the
    // rig exists. An empty expected text has nothing to replace and stays empty.
    if (std::size_t at = err.find("FILE"); at != std::string::npos) err.replace(at, 4, file);
    EXPECT_EQ(run.err, err) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
  }
  EXPECT_NE(rig.Bytes("INVENT2.DAT").find("3.75"), std::string::npos);
}

// What no row can make right is one line, the file read no further, and nothing written.
TEST(ImportCommand, AFileThatCannotBeReadIsOneRefusal) {
  // One mebibyte is 1048576 bytes, sixteen times the longest row accepted, 65536 bytes. It serves
  // the case of a single long field; the header of commas reaches the same size with many empty
  // ones.
  const std::string big(1 << 20, 'x');
  const struct {
    const char* what;
    std::string csv;
    std::string line;
  } cases[] = {
      {"UTF-16, little-endian", std::string("\xFF\xFEs\0t\0", 6),
       "line 1: file: the file is UTF-16 (it begins with a UTF-16 byte-order mark); save it as "
       "CSV UTF-8"},
      {"UTF-16, big-endian", std::string("\xFE\xFF\0s\0t", 6),
       "line 1: file: the file is UTF-16 (it begins with a UTF-16 byte-order mark); save it as "
       "CSV UTF-8"},
      {"a quote never closed", "stock_number,description\nA,\"open\nB,x\n",
       "line 2: file: a quoted field is never closed"},
      {"a row longer than any", "stock_number,description\nA," + big + "\n",
       "line 2: file: a row longer than 65536 bytes; no row is that long"},
      {"a header of commas", "stock_number" + std::string(1 << 20, ',') + "\n",
       "line 1: file: a row longer than 65536 bytes; no row is that long"},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    rig.Install();
    test::WriteShop(rig);
    auto before = test::FolderState(rig.dir);
    CommandRun run = Import(rig, ImportWhat::kItems, c.csv);
    std::string f = rig.Path("in.csv").string();
    std::string expected = f;
    expected.append(":").append(c.line).append("\n").append(f);
    EXPECT_EQ(run.err, expected + ": 1 refusal; nothing written\n") << c.what;
    EXPECT_EQ(run.status, 1) << c.what;
    // The state was taken before the import helper wrote its input, so that file is put into the
    // expected state here. The rest of the folder must match byte for byte.
    before["in.csv"] = c.csv;
    EXPECT_EQ(test::FolderState(rig.dir), before) << c.what;
  }
}

// A refusal names a value as far as its fortieth character, with no control character, and a
// header's many problems make one line.
TEST(ImportCommand, RefusalsNameValuesCutShortAndHeadersInOneLine) {
  test::Rig rig;
  rig.Install();
  // The value of 5000 characters is cut to its first 40 in the message, followed by three dots,
  // while the limit it broke is still given in full.
  CommandRun run = Import(rig, ImportWhat::kItems,
                          "stock_number,description\nA," + std::string(5000, 'd') + "\n");
  std::string f = rig.Path("in.csv").string();
  EXPECT_EQ(run.err, f + ":line 2: description: '" + std::string(40, 'd') +
                         "...' is longer than the 25 characters the field holds\n" + f +
                         ": 1 refusal; nothing written\n");

  run = Import(rig, ImportWhat::kItems, "stock_number,cost\nA\n");
  EXPECT_EQ(run.err, f + ":line 2: row: 1 value where the header has 2\n" + f +
                         ": 1 refusal; nothing written\n");

  // The first unknown name begins with an escape character, shown as a question mark so that it
  // cannot act on a terminal. The loop adds an empty name, colour0 to colour6 and cost, again and
  // again. That makes nine distinct unknown names, five shown and 4 more. The header is 17 + 3000
  // x 14 = 42017 bytes, below the row limit of 65536; with many more turns it would be refused for
  // its length instead.
  std::string header = "stock_number,\x1b[2J";
  for (int i = 0; i < 3000; ++i) header += ",,colour" + std::to_string(i % 7) + ",cost";
  run = Import(rig, ImportWhat::kItems, header + "\n");
  EXPECT_EQ(run.err, f +
                         ":line 1: header: '?[2J', (empty), 'colour0', 'colour1', 'colour2' and "
                         "4 more: not columns of items (slot,stock_number,status,order_number,"
                         "description,cost,unit,price,on_hand,average_quantity,reorder_level,"
                         "supplier,ytd,value); 'cost': named twice\n" +
                         f + ": 1 refusal; nothing written\n");
}

TEST(ImportCommand, MoreThanFiftyRefusalsListTheFirstFiftyAndTheTotal) {
  test::Rig rig;
  rig.Install();
  std::string csv = "stock_number,cost\n";
  // Row i stands on line i + 2, after the header. Fifty of the 73 refusals are listed and 73 - 50
  // = 23 are left for the line that says how many more, while the closing line gives the full 73.
  for (int i = 0; i < 73; ++i) csv += "A" + std::to_string(i) + ",x\n";
  CommandRun run = Import(rig, ImportWhat::kItems, csv);
  std::string f = rig.Path("in.csv").string();
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    expected += f + ":line " + std::to_string(i + 2) + ": cost: 'x' is not a number\n";
  }
  EXPECT_EQ(run.err, expected + f + ": and 23 more\n" + f + ": 73 refusals; nothing written\n");
}

// An export opened in a spreadsheet and saved again comes back with 00123 as 123: the row
// still carries its slot, so it is refused rather than taken as a new item. A row of another
// folder's export, whose slot holds something else, is an item like any other.
TEST(ImportCommand, AStockNumberThatLostItsLeadingZerosIsRefused) {
  test::Rig rig;
  rig.Install();
  rig.WriteBytes("INVENT.DAT",
                 test::Blocks(test::ItemBytes("00123", 'A') + test::ItemBytes("0042", 'A') +
                              test::ItemBytes("X7", 'D')));
  rig.WriteBytes("INVENT2.DAT",
                 test::Blocks(test::DetailBytes("a", "1", "EA", "2", "1", "1", "1", "") +
                              test::DetailBytes("b", "1", "EA", "2", "1", "1", "1", "") +
                              test::DetailBytes("c", "1", "EA", "2", "1", "1", "1", "")));
  auto before = test::FolderState(rig.dir);
  // The rows 123 and 42 differ from what their slots hold by the leading zeros alone, and that is
  // the sign of a damaged export. The third row names slot 2 with its zeros intact and gets no
  // refusal, though nothing of it is written either.
  CommandRun run =
      Import(rig, ImportWhat::kItems, "slot,stock_number,price\n1,123,2.5\n2,42,3\n2,0042,3\n");
  std::string f = rig.Path("in.csv").string();
  const std::string why =
      " (a spreadsheet may have dropped leading zeros: keep the column as text)";
  EXPECT_EQ(run.err, f + ":line 2: stock_number: '123' but slot 1 holds '00123'" + why + "\n" + f +
                         ":line 3: stock_number: '42' but slot 2 holds '0042'" + why + "\n" + f +
                         ": 2 refusals; nothing written\n");
  EXPECT_EQ(run.status, 1);
  before["in.csv"] = rig.Bytes("in.csv");
  EXPECT_EQ(test::FolderState(rig.dir), before);

  // Here a slot in the file does not decide where an item goes. Slot 3 holds X7, which is not 7
  // with zeros before it, and slot 9 holds nothing, so 7 and 123 are new and get slots 6 and 7.
  // 123 and 00123 are then two different items side by side.
  run = Import(rig, ImportWhat::kItems, "slot,stock_number,price\n3,7,1\n9,123,1\n1,00123,2.5\n");
  EXPECT_EQ(run.out,
            "add: slot 6: '7'\nadd: slot 7: '123'\nchange: slot 1: '00123'\n"
            "items: 2 added, 1 changed, 0 unchanged\n")
      << run.err;
}

TEST(ImportCommand, ASupplierCodeThatLostItsLeadingZerosIsRefused) {
  test::Rig rig;
  rig.Install();
  rig.WriteBytes("SUPPLIER.DAT",
                 test::Blocks(test::SupplierBytes(
                     {"ACME", "1 MILL RD", "TOLEDO, OH", "02134", "0555-0101", "00777"})));
  // Zip, phone and account are each compared with what supplier 1 holds, and the three give three
  // refusals for the one row. The phone counts as well, though it has a dash: 0555-0101 came back
  // as 555-0101.
  CommandRun run = Import(rig, ImportWhat::kSuppliers,
                          "number,name,zip,phone,account\n1,ACME,2134,555-0101,777\n");
  std::string f = rig.Path("in.csv").string();
  const std::string why =
      " (a spreadsheet may have dropped leading zeros: keep the column as text)";
  EXPECT_EQ(run.err, f + ":line 2: zip: '2134' but supplier 1 holds '02134'" + why + "\n" + f +
                         ":line 2: phone: '555-0101' but supplier 1 holds '0555-0101'" + why +
                         "\n" + f + ":line 2: account: '777' but supplier 1 holds '00777'" + why +
                         "\n" + f + ": 3 refusals; nothing written\n");
  // A new supplier's codes, and other changes of a code, are taken.
  run = Import(rig, ImportWhat::kSuppliers,
               "number,name,zip,account\n1,ACME,02135,00778\n2,NEW,2134,777\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// A selling price of 99999999 fits the screen's eight characters: the screen shows it as
// typed, export gives it so, and import takes it back to the same bytes.
TEST(ImportCommand, TheLargestPriceTheScreenTakesGoesOutAndBackAsShown) {
  test::Rig screen;
  screen.Install();
  screen.Start();
  // Cost and price are both eight digits, the full width of their fields. Export has to print them
  // as plain digits: rounded or in exponent form they would not match the text searched for below.
  screen.Keys("BIG\rMODEL 9\rEA\r12345678\r99999999\r7\r20\r5\r3\rY");
  screen.Run(ItemScreen);
  std::string exported = ExportCsv(screen, ExportWhat::kItems);
  EXPECT_NE(exported.find(",12345678,EA,99999999,7,"), std::string::npos) << exported;

  test::Rig rig;
  rig.Install();
  // The export of the first folder is fed in unchanged. The bytes compared afterwards start at 25,
  // behind the description, and run for 18: eight of cost, two of unit and eight of price.
  CommandRun run = Import(rig, ImportWhat::kItems, exported);
  EXPECT_EQ(run.status, 0) << run.err;
  // Cost and price as the screen stored them.
  EXPECT_EQ(rig.Bytes("INVENT2.DAT").substr(25, 18), screen.Bytes("INVENT2.DAT").substr(25, 18));
  EXPECT_EQ(ExportCsv(rig, ExportWhat::kItems), exported);
}

// An item may name a supplier that is not in use, as on the item screen: the import says so
// as check does, and both finish with status 0.
TEST(ImportCommand, ASupplierNotInUseIsANoticeAsInCheck) {
  test::Rig rig;
  test::WriteInstallationFiles(rig.dir, 2000, 99, "ACME SUPPLY", 0.04f, 8);
  test::WriteShop(rig);
  // The shop has suppliers 3 and 7, so 4 is within the limit of 99 but not in use. The change is
  // made all the same, and the check that follows reads the folder this import has left.
  CommandRun run = Import(rig, ImportWhat::kItems, "stock_number,supplier\nBOLT-10,4\n");
  std::string f = rig.Path("in.csv").string();
  EXPECT_EQ(run.out, "change: slot 1: 'BOLT-10'\n" + f +
                         ":line 2: supplier: 4 is not a supplier in use (notice)\n"
                         "items: 0 added, 1 changed, 0 unchanged\n");
  EXPECT_EQ(run.status, 0);
  CommandRun check =
      Capture([&](std::FILE* out, std::FILE* err) { return RunCheck(rig.dir, out, err); });
  // Check gives the notice in the same words as the import but names the file and record instead
  // of the line. It also counts the notice in its closing line, which the summary of the import
  // does not.
  EXPECT_EQ(check.out, "INVENT2.DAT: record 1: supplier: 4 is not a supplier in use (notice)\n" +
                           rig.dir.string() +
                           ": sound; 2 items, 2 suppliers, 1 open order line; 1 notice\n");
  EXPECT_EQ(check.status, 0);
}

// A dry run answers what the real run would do and leaves every file as it was: a stray
// JOURNAL.TMP (the real run removes it, and it changes nothing), a RESET.DAT that is not the
// program's mark (both leave it), a change cut off after its commit (the real run finishes it
// first; the dry run sees the files as that would leave them).
TEST(ImportCommand, ADryRunWritesNothingAndAnswersAsTheRealRun) {
  const std::string csv = "stock_number,cost\nBOLT-10,13\nNEW-1,2\n";
  // The leave function puts the leftover into a shop already set up, and plan is the report both
  // runs must give; the dry run merely adds its own ending to it.
  const struct {
    const char* what;
    std::function<void(const test::Rig&)> leave;
    std::string plan;
  } cases[] = {
      {"a stray JOURNAL.TMP", [](const test::Rig& r) { r.WriteBytes("JOURNAL.TMP", "junk"); },
       "change: slot 1: 'BOLT-10'\nadd: slot 6: 'NEW-1'\nitems: 1 added, 1 changed, 0 unchanged"},
      {"a RESET.DAT of another program", [](const test::Rig& r) { r.WriteBytes("RESET.DAT", "x"); },
       "change: slot 1: 'BOLT-10'\nadd: slot 6: 'NEW-1'\nitems: 1 added, 1 changed, 0 unchanged"},
      {"a change cut off after its commit",
       [](const test::Rig& r) {
         // The journal holds the complete detail file with just the first 74 bytes, slot 1,
         // replaced, so that BOLT-10 costs 13 once it is applied. The row asking for 13 then
         // changes nothing, which is why this plan says 1 unchanged where the others say 1
         // changed.
         std::string details = r.Bytes("INVENT2.DAT");
         details.replace(
             0, 74, test::DetailBytes("Caf\x82 table", "13", "EA", "19.5", "10", "20", "5", "3"));
         r.WriteBytes("JOURNAL.DAT", EncodeJournal({JournalStep::Replace("INVENT2.DAT", details)}));
       },
       "add: slot 6: 'NEW-1'\nitems: 1 added, 0 changed, 1 unchanged"},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    rig.Install();
    test::WriteShop(rig);
    c.leave(rig);
    rig.WriteBytes("in.csv", csv);
    // Taken after the leftover and the input are in place, so the comparison also shows that the
    // dry run left the leftover alone. The dry run has to come before the real one, which is
    // allowed to change the folder.
    auto before = test::FolderState(rig.dir);
    CommandRun dry = Capture([&](std::FILE* out, std::FILE* err) {
      return RunImport(rig.dir, ImportWhat::kItems, rig.Path("in.csv").string(), true, out, err);
    });
    EXPECT_EQ(dry.out, c.plan + " (dry run: nothing written)\n") << c.what << dry.err;
    EXPECT_EQ(dry.status, 0) << c.what;
    EXPECT_EQ(test::FolderState(rig.dir), before) << c.what;
    CommandRun real = Import(rig, ImportWhat::kItems, csv);
    EXPECT_EQ(real.out, c.plan + "\n") << c.what << real.err;
  }
}

// A journal the program could not have written is refused by the dry run as by the real run,
// never applied in memory to answer what would change; neither touches the folder.
TEST(ImportCommand, ADryRunRefusesACraftedJournalAsTheRealRunDoes) {
  const std::string csv = "stock_number,cost\nBOLT-10,13\n";
  for (const test::CraftedJournal& c : test::CraftedJournals()) {
    SCOPED_TRACE(c.name);
    test::Rig rig;
    rig.Install();
    test::WriteShop(rig);
    // The directory has to exist before the journal is laid, since its path is handed over, and
    // before the state is taken, so that it is part of what must not change.
    std::filesystem::create_directory(rig.Path("outside"));
    test::LayCraftedJournal(c, rig.dir, rig.Path("outside"));
    rig.WriteBytes("in.csv", csv);
    auto before = test::FolderState(rig.dir);
    CommandRun dry = Capture([&](std::FILE* out, std::FILE* err) {
      return RunImport(rig.dir, ImportWhat::kItems, rig.Path("in.csv").string(), true, out, err);
    });
    EXPECT_EQ(test::FolderState(rig.dir), before);
    // The helper writes in.csv again with the same bytes, so the state taken before the dry run
    // still holds after the real one. The real run needs only to fail; the dry run must then match
    // its status and its error text exactly.
    CommandRun real = Import(rig, ImportWhat::kItems, csv);
    EXPECT_EQ(test::FolderState(rig.dir), before);
    EXPECT_NE(real.status, 0) << real.out;
    EXPECT_EQ(dry.status, real.status) << dry.out << dry.err;
    EXPECT_EQ(dry.err, real.err);
  }
}

}  // namespace
}  // namespace qs
