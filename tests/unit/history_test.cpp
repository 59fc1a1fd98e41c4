// HISTORY.CSV: every transaction of the model writes its line in its own change, the line
// reads back exactly (a stock number of quotes, commas, control and PC characters included),
// a file that cannot take the line stops the change with nothing written, and the commands
// read it: history, export items --as-of and check.
#include "model/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/history_reading.h"
#include "commands/pc_text.h"
#include "model/item_store.h"
#include "model/open_orders.h"
#include "model/resets.h"
#include "storage/journal.h"
#include "tests/support/command_fixture.h"
#include "text/failure.h"

namespace qs {
namespace {

using test::Capture;
using test::Rig;

// Checks both ends of HISTORY.CSV: the model's changes that append to it and the commands that
// read it back. In the first half a case sets up the shop, makes a change through rig.sys and
// compares the file, either byte for byte through Lines or through the program's own reader with
// ReadLines. In the second half the file is mostly written by hand, so that its days, amounts and
// damage can be chosen freely, and a command is run on the folder. The expected numbers start from
// the shop's records: BOLT-10 in slot 1 with 10 on hand and the nut in slot 3 with 200.
constexpr const char* kHeader =
    "time,date,change,stock_number,on_hand_before,on_hand_after,quantity,order_number,supplier,"
    "detail\n";
// The moment the rig's clock stands at. Lines written through rig.sys begin with exactly this,
// which is what lets Lines cut it off by length.
constexpr const char* kAt = "2026-12-21T09:30:00+00:00,12/21/26,";

// Start comes last, once the records are in the folder, because the changes and the reads of items
// below go through rig.sys.
void Shop(Rig& rig) {
  rig.Install();
  test::WriteShop(rig);
  rig.Start();
}

// Every line of the folder's history as the model's reader gives it; a bad line fails the test.
std::vector<HistoryLine> ReadLines(const Rig& rig) {
  std::vector<HistoryLine> read;
  bool missing = true;
  std::string why;
  // A bad line reaches the second callback and fails the test there with its number; a file that
  // cannot be read at all gives false and a reason. A missing file is not reported by this helper,
  // so callers have to check how many lines came back.
  EXPECT_TRUE(ReadFolderHistory(
      rig.dir, [&](long, const HistoryLine& line) { read.push_back(line); },
      [](long n, const std::string& w) { ADD_FAILURE() << n << ": " << w; }, missing, why))
      << why;
  return read;
}

// The file's lines after the header, without the time and date every one of them carries.
std::vector<std::string> Lines(const Rig& rig) {
  std::vector<std::string> lines;
  std::string bytes = rig.Bytes(kHistoryName);
  EXPECT_EQ(bytes.substr(0, std::string(kHeader).size()), kHeader);
  std::size_t at = std::string(kHeader).size();
  while (at < bytes.size()) {
    std::size_t lf = bytes.find('\n', at);
    std::string line = bytes.substr(at, lf - at);
    // The stamp is checked before it is dropped, so a line with another time fails here. What is
    // kept starts at the change: "removal,BOLT-10,10,7,3,,," is 10 before, 7 after, quantity 3,
    // then empty order number, supplier and detail.
    EXPECT_EQ(line.substr(0, std::string(kAt).size()), kAt) << line;
    lines.push_back(line.substr(std::string(kAt).size()));
    at = lf + 1;
  }
  return lines;
}

// Builds the order line in hand that receiving and deleting expect. The item is read from the
// folder at the time of the call, so this has to come after Shop and before the change under test.
LineInHand InHand(Rig& rig, RecordNumber slot, RecordNumber line) {
  LineInHand c;
  c.slot_value = static_cast<float>(slot);
  c.slot = slot;
  c.line = line;
  c.item = ReadItem(rig.sys, slot);
  return c;
}

TEST(History, EachTransactionWritesItsLineInItsChange) {
  // Each row makes its change in a folder of its own and lists the lines the history must then
  // hold, without their stamp. An empty list means that no history file may appear at all.
  const struct {
    const char* name;
    std::function<void(Rig&)> change;
    std::vector<std::string> lines;
  } cases[] = {
      {"new item",
       [](Rig& rig) {
         // Field 1 is the stock number and field 6 the amount on hand. The slot held no item
         // before, so the amount before stays empty instead of being written as 0.
         SlotRecords r;
         SetItemField(r, 1, "WASHER");
         SetItemField(r, 6, "12");
         EnterItem(rig.sys, 4, r, "WASHER");
       },
       {"new_item,WASHER,,12,,,,"}},
      {"edit",
       [](Rig& rig) {
         // The detail names each changed field with its old and new value, joined by a semicolon.
         // The quantity stays empty even though the amount on hand moved.
         SlotRecords r = ReadSlot(rig.sys, 1);
         SetItemField(r, 4, "13.25");
         SetItemField(r, 6, "11");
         EditItem(rig.sys, 1, r);
       },
       {"item_edited,BOLT-10,10,11,,,,cost 12.99 -> 13.25; on_hand 10 -> 11"}},
      {"new item from an import",
       [](Rig& rig) {
         SlotRecords r;
         SetItemField(r, 1, "WASHER");
         SetItemField(r, 6, "12");
         // The note replaces the kind of change and puts the file's name in the detail; in the
         // edit below, the name stands where the list of changed fields would be.
         const ChangeNote note{HistoryKind::kImport, "items.csv"};
         EnterItem(rig.sys, 4, r, "WASHER", &note);
       },
       {"import,WASHER,,12,,,,items.csv"}},
      {"edit from an import",
       [](Rig& rig) {
         SlotRecords r = ReadSlot(rig.sys, 1);
         SetItemField(r, 6, "11");
         const ChangeNote note{HistoryKind::kImport, "items.csv"};
         EditItem(rig.sys, 1, r, &note);
       },
       {"import,BOLT-10,10,11,,,,items.csv"}},
      {"edit from an import that changes nothing",
       [](Rig& rig) {
         // A note alone does not earn a line: the slot is written back as it was read, so there is
         // nothing to record.
         const ChangeNote note{HistoryKind::kImport, "items.csv"};
         EditItem(rig.sys, 1, ReadSlot(rig.sys, 1), &note);
       },
       {}},
      {"edit that changes nothing",
       [](Rig& rig) { EditItem(rig.sys, 1, ReadSlot(rig.sys, 1)); },
       {}},
      {"delete",
       [](Rig& rig) {
         // Deleting does not touch the stock, so the amounts before and after are both 10.
         SlotRecords r = ReadSlot(rig.sys, 1);
         DeleteItem(rig.sys, 1, r);
       },
       {"item_deleted,BOLT-10,10,10,,,,"}},
      {"removal",
       [](Rig& rig) {
         // StoreOnHand takes the new amount on hand, not the amount removed; the quantity in the
         // line is the difference, 10 - 7 = 3.
         ItemDetailRecord d = ReadDetail(rig.sys, 1);
         StoreOnHand(rig.sys, 1, d, 7);
       },
       {"removal,BOLT-10,10,7,3,,,"}},
      {"receipt, over",
       [](Rig& rig) {
         // The open line asks for 100 and 120 arrive: 200 + 120 = 320 on hand, and the excess is
         // told in the detail. PrepareReceipt has to run first, as it fills the detail record that
         // ReceiveOnLine stores.
         ItemDetailRecord updated;
         LineInHand c = InHand(rig, 3, 1);
         ASSERT_TRUE(PrepareReceipt(rig.sys, c, 120, updated));
         ReceiveOnLine(rig.sys, c, updated, 120, [](ShipmentKind) {});
       },
       {"receipt,\"NUT, \"\"M8\"\"\",200,320,120,7,7,OVERSHIPMENT OF THIS ITEM!"}},
      {"line deleted",
       [](Rig& rig) { DeleteOrderLine(rig.sys, InHand(rig, 3, 1)); },
       {"order_line_deleted,\"NUT, \"\"M8\"\"\",200,200,100,7,7,"}},
      {"line filed, order placed",
       [](Rig& rig) {
         // Two steps, two lines: filing records the 40 ordered, and marking then records the order
         // as placed, without a quantity. The blank in front of the order number is gone in the
         // history. The nut, already on order, gets no line.
         ItemRecord item = ReadItem(rig.sys, 1);
         FileOrderLine(rig.sys, 12, 1, item, {" 8", "12/21/26", "3", "40"});
         MarkOrderedItems(rig.sys);
       },
       {"order_line,BOLT-10,10,10,40,8,3,", "order_placed,BOLT-10,10,10,,8,,"}},
      {"year-to-date reset",
       [](Rig& rig) { ResetYearToDate(rig.sys, [](RecordNumber) {}); },
       {"ytd_reset,\"NUT, \"\"M8\"\"\",200,200,,,,ytd 300 -> 0"}},
      {"open order reset",
       [](Rig& rig) { ResetOpenOrders(rig.sys, [](RecordNumber) {}); },
       {"open_order_reset,\"NUT, \"\"M8\"\"\",200,200,,7,,"}},
  };
  // The resets in the last rows write a line only for the item they alter: BOLT-10 has no
  // year-to-date amount and no open order, so only the nut appears.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    Shop(rig);
    c.change(rig);
    // Lines would fail on the missing header, so the rows without lines stop here.
    if (c.lines.empty()) {
      EXPECT_FALSE(rig.Exists(kHistoryName));
      continue;
    }
    EXPECT_EQ(Lines(rig), c.lines);
    EXPECT_FALSE(JournalPending(rig.dir));
  }
}

TEST(History, AStockNumberOfAnyPcCharactersReadsBackExactly) {
  Rig rig;
  Shop(rig);
  // The length is given so that the count is plain: 12 bytes, among them a quote, a comma, a line
  // feed, a carriage return, an escape sequence that clears a terminal and two bytes above 127.
  const std::string number = std::string("\"Q,\x01\x0a\x0d\x1b[2J\x81\xdb", 12);
  SlotRecords r;
  SetItemField(r, 1, number);
  SetItemField(r, 6, "5");
  EnterItem(rig.sys, 4, r, number);
  // One line of the file each, whatever the bytes.
  std::string bytes = rig.Bytes(kHistoryName);
  // One line feed ends the header and one ends the line. A third would mean that the one inside
  // the stock number went out raw and split the line in two.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
  const std::vector<HistoryLine> read = ReadLines(rig);
  ASSERT_EQ(read.size(), 1U);
  std::string pc, why;
  ASSERT_TRUE(Utf8ToPc(read[0].stock_number, pc, why));
  EXPECT_EQ(pc, number);
  // The history command finds it by the text it shows.
  HistoryQuery query;
  query.stock_number = read[0].stock_number;
  test::CommandRun run =
      Capture([&](std::FILE* out, std::FILE* err) { return RunHistory(rig.dir, query, out, err); });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kHeader + FormatHistoryLine(read[0]));
}

// An import writes one line for each item it adds or changes, in its change, naming its file;
// the items it leaves as they were get none. Its clock is the system's.
TEST(History, AnImportWritesALineForEachItemItChanges) {
  Rig rig;
  Shop(rig);
  // BOLT-10 changes only its amount, WASHER is new, and the nut's values equal those in the shop,
  // so two lines are expected from three rows.
  rig.WriteBytes("prices.csv",
                 "stock_number,on_hand,cost\r\nBOLT-10,15,12.99\r\n"
                 "WASHER,3,0.05\r\n\"NUT, \"\"M8\"\"\",200,0.25\r\n");
  const std::string file = rig.Path("prices.csv").string();
  test::CommandRun run = Capture([&](std::FILE* out, std::FILE* err) {
    return RunImport(rig.dir, ImportWhat::kItems, file, false, out, err);
  });
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<HistoryLine> read = ReadLines(rig);
  std::vector<std::string> lines;
  for (const HistoryLine& line : read) {
    std::string text = FormatHistoryLine(line);
    // The time and date differ from run to run, so the text is cut just after the comma in front
    // of the kind. The detail holds the file's bare name although the command was given its full
    // path.
    lines.push_back(text.substr(text.find(",import,") + 1));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"import,BOLT-10,10,15,,,,prices.csv\n",
                                             "import,WASHER,,3,,,,prices.csv\n"}));
}

// A history that cannot take the line stops the change: the records stay as they were.
TEST(History, AFileThatCannotBeAppendedToFailsTheChangeWithNothingWritten) {
  for (bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a folder" : "a link");
    Rig rig;
    Shop(rig);
    if (folder) {
      std::filesystem::create_directory(rig.Path(kHistoryName));
    } else {
      // The link points to an ordinary file that could well be appended to. It must be refused all
      // the same, and the file behind it must stay empty.
      rig.WriteBytes("elsewhere.csv", "");
      std::filesystem::create_symlink(rig.Path("elsewhere.csv"), rig.Path(kHistoryName));
    }
    const std::string before = rig.Bytes("INVENT2.DAT");
    ItemDetailRecord d = ReadDetail(rig.sys, 1);
    EXPECT_THROW(StoreOnHand(rig.sys, 1, d, 7), Failure);
    EXPECT_EQ(rig.Bytes("INVENT2.DAT"), before);
    // Read afresh from the folder, since d was handed to the failed change. The amount ends in the
    // last byte of its field: 10 ends in '0', where a stored 7 would end in '7'.
    EXPECT_EQ(ReadDetail(rig.sys, 1).SOH[std::size(d.SOH) - 1], '0');
    // A journal left behind would let a later start finish the change that was just reported as
    // failed.
    EXPECT_FALSE(rig.Exists("JOURNAL.DAT"));
    if (!folder) {
      EXPECT_EQ(rig.Bytes("elsewhere.csv"), "");
    }
  }
}

// Zero bytes at the end are room a change cut off before its journal reserved: the next
// change's line takes their place and no reader sees them.
TEST(History, RoomLeftByACutOffChangeIsTakenByTheNextLine) {
  Rig rig;
  Shop(rig);
  // The new line has to begin right after the header: zeros left in front of it would fail the
  // check of the stamp in Lines.
  rig.WriteBytes(kHistoryName, std::string(kHeader) + std::string(300, '\0'));
  ItemDetailRecord d = ReadDetail(rig.sys, 1);
  StoreOnHand(rig.sys, 1, d, 9);
  EXPECT_EQ(Lines(rig), std::vector<std::string>{"removal,BOLT-10,10,9,1,,,"});
}

// A file whose last line was cut short (by hand: the program writes whole lines) keeps that
// line to itself: the next change's line starts a line of its own.
TEST(History, ALineCutShortStaysALineOfItsOwn) {
  Rig rig;
  Shop(rig);
  rig.WriteBytes(kHistoryName, std::string(kHeader) + "2026-12-20T17:00:00+00:00,12/2");
  ItemDetailRecord d = ReadDetail(rig.sys, 1);
  StoreOnHand(rig.sys, 1, d, 9);
  const std::string bytes = rig.Bytes(kHistoryName);
  // The bytes are compared directly because the cut line has no full stamp for Lines to check. The
  // broken text is kept as it was and only gets the line feed it lacked.
  EXPECT_EQ(bytes.substr(std::string(kHeader).size()),
            "2026-12-20T17:00:00+00:00,12/2\n" + std::string(kAt) + "removal,BOLT-10,10,9,1,,,\n");
}

// Replaces the whole file and checks nothing, so that the cases can also put in lines the program
// would never write.
void WriteHistory(const Rig& rig, const std::vector<std::string>& lines) {
  std::string bytes = kHeader;
  for (const std::string& l : lines) bytes += l + "\n";
  rig.WriteBytes(kHistoryName, bytes);
}

test::CommandRun History(const Rig& rig, HistoryQuery query) {
  return Capture(
      [&](std::FILE* out, std::FILE* err) { return RunHistory(rig.dir, query, out, err); });
}

// The amounts lead up to the shop's stock: BOLT-10 goes 6, 12, 10 and the nut 210, 200. GONE and
// FRESH are in the history but not in the shop. The cases refer to these lines by index, so a new
// one belongs at the end.
const std::vector<std::string> kDays = {
    "2026-12-30T10:00:00+01:00,12/30/26,receipt,BOLT-10,6,12,6,3,7,",
    "2026-12-31T11:00:00+01:00,12/31/26,removal,\"NUT, \"\"M8\"\"\",210,200,10,,,",
    "2027-01-02T09:00:00+01:00,01/02/27,removal,BOLT-10,12,10,2,,,",
    "2027-01-02T09:05:00+01:00,01/02/27,item_deleted,GONE,5,5,,,,",
    "2027-01-02T09:06:00+01:00,01/02/27,new_item,FRESH,,3,,,,",
};

TEST(HistoryCommand, FiltersByItemAndDaysBothEndsCounting) {
  Rig rig;
  Shop(rig);
  WriteHistory(rig, kDays);
  // The limits are given both as ISO days and in the screens' form, and may be mixed: from
  // 12/31/26 until 2026-12-31 leaves just that one day, index 1.
  const struct {
    std::optional<std::string> item;
    std::string since, until;
    std::vector<std::size_t> shown;
  } cases[] = {
      {std::nullopt, "", "", {0, 1, 2, 3, 4}},        {"BOLT-10", "", "", {0, 2}},
      {std::nullopt, "2026-12-31", "", {1, 2, 3, 4}}, {std::nullopt, "", "12/31/26", {0, 1}},
      {std::nullopt, "12/31/26", "2026-12-31", {1}},  {"NUT, \"M8\"", "", "", {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.since + " " + c.until);
    HistoryQuery q;
    q.stock_number = c.item;
    q.since = c.since;
    q.until = c.until;
    std::string want = kHeader;
    for (std::size_t i : c.shown) want += kDays[i] + "\n";
    test::CommandRun run = History(rig, q);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, want);
  }
  HistoryQuery bad;
  // Day before month is not a form the command takes. It has to stop with status 2 rather than run
  // without the limit.
  bad.since = "31/12/2026";
  EXPECT_EQ(History(rig, bad).status, 2);
}

// The days --since, --until and --as-of take, at the edges of the calendar: the last day of
// each month length, February 29 only in a leap year (2000 is one, 2100 not), the
// screens' two-digit years turning from 2069 to 1970.
TEST(HistoryDates, EachMonthEndsOnItsLastDayAndTwoDigitYearsTurnAtSeventy) {
  struct Case {
    const char* text;
    const char* iso;  // empty: refused
  };
  for (const Case& c : std::vector<Case>{{"01/31/26", "2026-01-31"},
                                         {"01/32/26", ""},
                                         {"04/30/26", "2026-04-30"},
                                         {"04/31/26", ""},
                                         {"02/28/26", "2026-02-28"},
                                         {"02/29/26", ""},
                                         {"02/29/28", "2028-02-29"},
                                         {"2000-02-29", "2000-02-29"},
                                         {"2100-02-29", ""},
                                         {"2100-02-28", "2100-02-28"},
                                         {"12/31/69", "2069-12-31"},
                                         {"01/01/70", "1970-01-01"},
                                         {"01/01/00", "2000-01-01"},
                                         {"00/01/26", ""},
                                         {"13/01/26", ""},
                                         {"12/00/26", ""},
                                         {"12/01/2026", ""}}) {
    std::string iso;
    // The result is looked at only when the date was taken; a refusal counts as an empty text, to
    // match the table.
    const bool taken = IsoDate(c.text, iso);
    EXPECT_EQ(taken ? iso : "", c.iso) << c.text;
  }
}

TEST(HistoryCommand, JsonHasTheSameNamesAndNumbersAsNumbers) {
  Rig rig;
  Shop(rig);
  WriteHistory(rig, kDays);
  HistoryQuery q;
  q.format = ExportFormat::kJson;
  q.stock_number = "BOLT-10";
  test::CommandRun run = History(rig, q);
  ASSERT_EQ(run.status, 0);
  nlohmann::json j = nlohmann::json::parse(run.out);
  ASSERT_EQ(j.size(), 2U);
  EXPECT_EQ(j[0]["change"], "receipt");
  EXPECT_EQ(j[0]["on_hand_before"], 6);
  EXPECT_EQ(j[0]["quantity"], 6);
  // Order numbers stay texts in the JSON, and an empty one is an empty string, not null, so a
  // field keeps one type from line to line.
  EXPECT_EQ(j[0]["order_number"], "3");
  EXPECT_EQ(j[1]["order_number"], "");
  EXPECT_TRUE(j[1]["detail"].is_string());
  EXPECT_TRUE(j[1]["supplier"].is_string());
  EXPECT_EQ(j[1]["time"], "2027-01-02T09:00:00+01:00");
  // Quantities are the values their texts write, not their single-precision neighbours.
  WriteHistory(rig, {"2026-12-30T10:00:00+01:00,12/30/26,removal,BOLT-10,1.3,0.25,1.05,,,"});
  // Held in single precision, 1.3 would come back as 1.2999999523162842; dump shows the digits the
  // number really carries.
  j = nlohmann::json::parse(History(rig, q).out);
  EXPECT_EQ(j[0]["on_hand_before"].dump(), "1.3");
  EXPECT_EQ(j[0]["on_hand_after"].dump(), "0.25");
  EXPECT_EQ(j[0]["quantity"].dump(), "1.05");
}

TEST(HistoryCommand, BadLinesAreReportedWithTheirNumbersAndTheOthersShown) {
  Rig rig;
  Shop(rig);
  WriteHistory(rig,
               {kDays[0], "garbage", kDays[1] + "\x1b[2J",
                "2026-12-31T11:00:00+01:00,12/31/26,stolen,X,1,1,,,,",
                "2026-12-31T11:00:00+01:00,12/31/26,removal,X,a lot,1,,,,", "\"open", kDays[2]});
  test::CommandRun run = History(rig, {});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, kHeader + kDays[0] + "\n" + kDays[2] + "\n");
  for (int line : {3, 4, 5, 6, 7}) {
    EXPECT_NE(run.err.find("HISTORY.CSV line " + std::to_string(line) + ":"), std::string::npos)
        << line << "\n"
        << run.err;
  }
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
  // A wrong header is line 1.
  rig.WriteBytes(kHistoryName, "when,what\n" + kDays[0] + "\n");
  run = History(rig, {});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 1:"), std::string::npos);
}

TEST(HistoryCommand, AFolderWithoutHistoryShowsTheHeaderAndAnUnreadableOneCannotRun) {
  Rig rig;
  Shop(rig);
  // A missing history counts as an empty one, while something in its place that cannot be read
  // stops the command.
  EXPECT_EQ(History(rig, {}).out, kHeader);
  std::filesystem::create_directory(rig.Path(kHistoryName));
  EXPECT_EQ(History(rig, {}).status, 2);
}

test::CommandRun AsOf(const Rig& rig, const std::string& day) {
  return Capture([&](std::FILE* out, std::FILE* err) {
    return RunExportAsOf(rig.dir, day, ExportFormat::kCsv, out, err);
  });
}

// BOLT-10 has 10 on hand now, the nut 200: worked back through the lines after each day.
TEST(ExportAsOf, TheStockAsItStoodAtTheEndOfADay) {
  Rig rig;
  Shop(rig);
  WriteHistory(rig, kDays);
  // The stock of a day is what the lines after it undo. For 2026-12-30 the removal of January 2 is
  // taken back, 10 to 12, and that of December 31, 200 to 210. GONE is there until its deletion on
  // January 2, and FRESH only from that day on. January 1 has no lines of its own and equals the
  // day before.
  const struct {
    const char* day;
    const char* csv;
  } cases[] = {
      {"2026-12-30", "BOLT-10,12\r\n\"NUT, \"\"M8\"\"\",210\r\nGONE,5\r\n"},
      {"12/31/26", "BOLT-10,12\r\n\"NUT, \"\"M8\"\"\",200\r\nGONE,5\r\n"},
      {"2027-01-01", "BOLT-10,12\r\n\"NUT, \"\"M8\"\"\",200\r\nGONE,5\r\n"},
      {"2027-01-02", "BOLT-10,10\r\n\"NUT, \"\"M8\"\"\",200\r\nFRESH,3\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    test::CommandRun run = AsOf(rig, c.day);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("stock_number,on_hand\r\n") + c.csv);
  }
  // The day before the first line cannot be worked out, so the command refuses and writes not even
  // the header.
  test::CommandRun early = AsOf(rig, "2026-12-29");
  EXPECT_EQ(early.status, 2);
  EXPECT_EQ(early.out, "");
  EXPECT_EQ(early.err,
            "quillstock: export: --as-of: the history begins on 2026-12-30; it can answer for "
            "that day and later\n");
}

TEST(CheckHistory, AnItemChangedOutsideTheProgramAndBadLinesAreProblems) {
  Rig rig;
  Shop(rig);
  ItemDetailRecord d = ReadDetail(rig.sys, 1);
  StoreOnHand(rig.sys, 1, d, 7);
  // Runs the check on the folder as it stands at that moment, so it can be repeated after each
  // change made to the files.
  auto check = [&] {
    return Capture([&](std::FILE* out, std::FILE* err) { return RunCheck(rig.dir, out, err); });
  };
  test::CommandRun sound = check();
  EXPECT_EQ(sound.out.find("HISTORY.CSV"), std::string::npos) << sound.out;
  // The old INVENT2.DAT copied back: on hand 10, the history says 7.
  test::WriteShop(rig);
  test::CommandRun run = check();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("INVENT.DAT: record 1: on_hand: 10 but the last line of HISTORY.CSV "
                         "for 'BOLT-10' leaves 7"),
            std::string::npos)
      << run.out;
  rig.WriteBytes(kHistoryName, rig.Bytes(kHistoryName) + "not,a,line\n");
  EXPECT_NE(check().out.find("HISTORY.CSV: line 3: 3 fields, not 10"), std::string::npos);
}

}  // namespace
}  // namespace qs
