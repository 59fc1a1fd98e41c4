// Purchase-order creation: the questions, the supplier check, the order screen, the
// commands at the stock-number prompt, and every accepted line filed at once.
#include <gtest/gtest.h>

#include "model/data_files.h"
#include "ordering/ordering.h"
#include "ordering/purchase_order.h"
#include "storage/text_files.h"
#include "tests/support/order_fixtures.h"
#include "tests/support/saved_screen.h"

namespace qs {
namespace {

using test::Cols;
using test::DumpRow;
using test::Enter;
using test::Line;
using test::LineBytes;
using test::No;
using test::OrderShop;
using test::Record;
using test::Rig;
using test::SaveScreen;
using test::Type;
using test::Yes;

// Runs the creation flow on the scripted keys and drops the returned step. Rig::Run also comes
// back when the keys run out in the middle of a question, so a script can stop at a prompt and the
// test reads the screen and files as they stand there.
void Create(Rig& rig) {
  rig.Run([](System& s) { CreatePurchaseOrders(s); });
}

TEST(OrderEntry, FilesEveryAcceptedLineAtOnce) {
  Rig rig;
  OrderShop(rig);
  WriteLpoFile(rig.Path("LPO.DAT"), 7);
  // The second quantity has seven digits: the line keeps its first six.
  rig.Script(
      {No(), No(), Line("3"), Line("ABC"), Yes(), Line("12"), Line("DEF"), Yes(), Line("1234567")});
  Create(rig);
  std::string invent = rig.Bytes("INVENT.DAT");
  // Accepting a line also changes the index record of its item, which then carries status C and
  // the order number.
  EXPECT_EQ(Record(invent, 25, 1), test::ItemBytes("ABC", 'C', " 7    "));
  EXPECT_EQ(Record(invent, 25, 2), test::ItemBytes("DEF", 'C', " 7    "));
  std::string openpo = rig.Bytes("OPENPO.DAT");
  // A line ends with a supplier of two characters, a quantity of six and a status of one, so the
  // second record closes with "3 ", "123456" and "A".
  EXPECT_EQ(Record(openpo, 31, 11), " 1    12/21/26   7    3 12    A");
  EXPECT_EQ(Record(openpo, 31, 12), " 2    12/21/26   7    3 123456A");
  EXPECT_EQ(Record(openpo, 31, 10), std::string(31, '\0'));
  EXPECT_EQ(Record(openpo, 31, 13), std::string(31, '\0'));
  EXPECT_EQ(rig.At(10, 1, 31), "Total items on this order >  2 ");
  EXPECT_EQ(rig.At(23, 1, 80),
            Cols({{4, "LL = List items on this PO"}, {44, "E = End"}}) + std::string(30, ' '));
  EXPECT_EQ(rig.At(14, 1, 29), "ENTER STOCK NUMBER OF ITEM:  ");
  // One pause of 2000 for each line filed; the refusals in the tests below pause for 2500.
  EXPECT_EQ(rig.io.pauses, (std::vector<long>{2000, 2000}));
}

// "003" is accepted as supplier 3, but the line keeps the text as typed, cut to two characters.
// The expected "005     A" is therefore "00", then the quantity "5     ", then the status.
TEST(OrderEntry, SupplierLongerThanTwoCharactersIsCutInTheLine) {
  Rig rig;
  OrderShop(rig);
  rig.Script({No(), No(), Line("003"), Line("JKL"), Yes(), Line("5")});
  Create(rig);
  EXPECT_EQ(Record(rig.Bytes("OPENPO.DAT"), 31, 11), " 5    12/21/26   1    005     A");
}

// Where an order starts depends on how far the file reaches, not on which lines are open. An empty
// file gives 0 + 11 = 11; with twenty records the count stands at 21 when the end is met, so 21 +
// 11 = 32.
TEST(OrderEntry, FirstLineGoesElevenRecordsPastTheEnd) {
  struct Case {
    std::string openpo;
    int first;
  };
  // Twenty closed lines fill five blocks exactly; the read of record 21 meets the end.
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += LineBytes(" 1", " 1", "1", ' ');
  for (const Case& c : {Case{"", 11}, Case{twenty, 32}}) {
    Rig rig;
    OrderShop(rig, c.openpo);
    rig.Script({No(), No(), Line("3"), Line("ABC"), Yes(), Line("1")});
    Create(rig);
    EXPECT_EQ(Record(rig.Bytes("OPENPO.DAT"), 31, c.first), " 1    12/21/26   1    3 1     A")
        << c.first;
  }
}

TEST(OrderEntry, OrderNumberFromLpoFile) {
  struct Case {
    float stored;
    float used;
  };
  // Numbers from 1 to 99998 are used as stored, while 0, 99999 and 123456 start again at 1. The
  // cases sit on both sides of each limit.
  for (const Case& c :
       {Case{0, 1}, Case{1, 1}, Case{99998, 99998}, Case{99999, 1}, Case{123456, 1}}) {
    Rig rig;
    OrderShop(rig);
    WriteLpoFile(rig.Path("LPO.DAT"), c.stored);
    EXPECT_EQ(NextOrderNumber(rig.sys), c.used) << c.stored;
  }
}

// Without the file the order number falls back to 1. The script stops at the stock-number prompt,
// so the last check shows that reaching the order screen does not create the file.
TEST(OrderEntry, MissingLpoFileGivesOrderOne) {
  Rig rig;
  OrderShop(rig);
  std::filesystem::remove(rig.Path("LPO.DAT"));
  rig.Script({No(), No(), Line("3")});
  Create(rig);
  EXPECT_EQ(rig.At(4, 54, 22), "PURCHASE ORDER: 1     ");
  EXPECT_FALSE(rig.Exists("LPO.DAT"));
}

TEST(OrderEntry, OrderScreenBeforeTheFirstLine) {
  Rig rig;
  OrderShop(rig);
  WriteLpoFile(rig.Path("LPO.DAT"), 123);
  rig.Script({Yes(), No(), Line("3")});
  Create(rig);
  EXPECT_TRUE(ScreenMatches(rig, "order_entry_order_123_before_the_first_line"));
}

TEST(OrderEntry, ItemConfirmationAndQuantityWithCosts) {
  Rig rig;
  OrderShop(rig);
  rig.Script({Yes(), No(), Line("3"), Line("ABC"), SaveScreen("order_entry_item_question_costs"),
              Yes(), Line("12")});
  Create(rig);
  // The screen at "IS THIS THE ITEM YOU WANT", then at the filing pause.
  EXPECT_TRUE(SavedScreenMatches(rig, "order_entry_item_question_costs"));
  // Keys count from 0: Y, N, 3, Enter, A, B, C, Enter are 0 to 7, so key 8 is the answer to the
  // item question.
  const std::string& asked = rig.io.screens_at_keys[8];
  // The question covers the prompt exactly; the typed stock number stays after it.
  EXPECT_EQ(DumpRow(asked, 14), "IS THIS THE ITEM YOU WANT  ? ABC");
  const std::string& filing = rig.io.screens_at_pauses[0];
  EXPECT_EQ(DumpRow(filing, 10),
            Cols({{1, " 12 "}, {6, "EA"}, {9, ":ABC"}, {38, ":WIDGET"}, {69, ":     2.50"}}));
  // 12 x 2.50 = 30.00. With No at the cost question this row stays empty, as the next test shows.
  EXPECT_EQ(DumpRow(filing, 11), Cols({{53, "x       12 =        $30.00"}}));
  EXPECT_EQ(DumpRow(filing, 14), "");
  EXPECT_EQ(DumpRow(filing, 15), Cols({{20, "FILING, STAND-BY"}}));
}

TEST(OrderEntry, OrderScreenWithoutCosts) {
  Rig rig;
  OrderShop(rig);
  rig.Script({No(), No(), Line("3"), Line("ABC"), SaveScreen("order_entry_item_question"), Yes(),
              Line("12")});
  Create(rig);
  EXPECT_TRUE(SavedScreenMatches(rig, "order_entry_item_question"));
  const std::string& filing = rig.io.screens_at_pauses[0];
  EXPECT_EQ(DumpRow(filing, 11), "");
  EXPECT_EQ(DumpRow(filing, 10), Cols({{1, " 12 "}, {9, ":ABC"}, {38, ":WIDGET"}}));
}

// Three ways back to the stock-number prompt: Enter at it, N at the item question, and Enter at
// the quantity. None of them files a line, so the order file stays empty and no pause occurs.
TEST(OrderEntry, EmptyAnswersAndNoRedrawTheScreen) {
  Rig rig;
  OrderShop(rig);
  // An empty stock number asks again; "N" and an empty quantity draw the screen afresh.
  rig.Script({No(), No(), Line("3"), Enter(), Line("ABC"), No(), Line("ABC"), Yes(), Enter()});
  Create(rig);
  EXPECT_EQ(rig.Bytes("OPENPO.DAT"), "");
  EXPECT_EQ(rig.At(10, 1, 40), std::string(40, ' '));
  EXPECT_EQ(rig.At(14, 1, 40), "ENTER STOCK NUMBER OF ITEM:             ");
  EXPECT_TRUE(rig.io.pauses.empty());
}

// Which words are commands depends on whether the order has a line yet. Before the first one Q
// leaves, while E and LL are looked up as stock numbers; afterwards E and LL are commands and Q is
// looked up. The lookup tells capitals from small letters, and a number longer than the 18
// characters of the index is echoed whole.
TEST(OrderEntry, NotFoundCases) {
  struct Case {
    std::string keys;  // after the supplier
    std::string row14;
  };
  const std::string prompt = "ENTER STOCK NUMBER OF ITEM:  ";
  for (const Case& c : {
           // Before the first line "E" and "LL" are stock numbers.
           Case{"E\r", prompt + "E.....ITEM NOT FOUND!"},
           Case{"LL\r", prompt + "LL.....ITEM NOT FOUND!"},
           // After it, "Q" is one.
           Case{"ABC\rY1\rQ\r", prompt + "Q.....ITEM NOT FOUND!"},
           Case{"abc\r", prompt + "abc.....ITEM NOT FOUND!"},
           Case{"GHIJKLMNOPQRSTUVWXY\r", prompt + "GHIJKLMNOPQRSTUVWXY.....ITEM NOT FOUND!"},
           Case{"\r", ""},  // nothing shown, no pause
       }) {
    Rig rig;
    OrderShop(rig);
    // The deleted slot 4 holds 18 blanks in the index; a blank stock number is not found.
    rig.Keys("NN3\r" + c.keys);
    Create(rig);
    if (c.row14.empty()) {
      EXPECT_TRUE(rig.io.screens_at_pauses.empty());
      continue;
    }
    // The last pause is the one to read, because the case that first files ABC has a filing pause
    // before the refusal.
    EXPECT_EQ(DumpRow(rig.io.screens_at_pauses.back(), 14), c.row14) << c.keys;
    EXPECT_EQ(rig.io.pauses.back(), 2500);
  }
}

// A typed blank would equal the blanks of the deleted slot if the texts were simply compared, so
// it has to be refused. Of the three spaces after the colon, two belong to the prompt and one was
// typed.
TEST(OrderEntry, DeletedAndUnwrittenSlotsAreNotFound) {
  Rig rig;
  OrderShop(rig);
  rig.Script({No(), No(), Line("3"), Line(" ")});
  Create(rig);
  EXPECT_EQ(DumpRow(rig.io.screens_at_pauses.back(), 14),
            "ENTER STOCK NUMBER OF ITEM:   .....ITEM NOT FOUND!");
}

TEST(OrderEntry, ItemAlreadyOnThisOrder) {
  Rig rig;
  OrderShop(rig);
  rig.Script({No(), No(), Line("3"), Line("ABC"), Yes(), Line("1"), Line("ABC")});
  Create(rig);
  EXPECT_EQ(DumpRow(rig.io.screens_at_pauses.back(), 14),
            "ITEM IS ALREADY CONTAINED IN THIS PURCHASE ORDER!");
  EXPECT_EQ(rig.io.pauses.back(), 2500);
  // A second line would have gone to record 12; zero bytes there show that the refusal filed
  // nothing.
  EXPECT_EQ(Record(rig.Bytes("OPENPO.DAT"), 31, 12), std::string(31, '\0'));
}

TEST(OrderEntry, QuitBeforeTheFirstLineAsksTheQuestionsAgain) {
  Rig rig;
  OrderShop(rig);
  rig.Script({No(), No(), Line("3"), Line("Q")});
  Create(rig);
  EXPECT_EQ(rig.At(1, 28, 24), " MANUAL PURCHASE ORDERS ");
  EXPECT_EQ(rig.At(4, 20, 45), "DO YOU WANT TO DISPLAY COST FOR EACH ITEM  ? ");
  // Q at the stock-number prompt goes back to the questions without compacting; compaction comes
  // when a question itself is quit, as in the next test.
  EXPECT_FALSE(rig.sys.OpenOrdersCompacted);
}

// The key strings quit at the first question, the second, and the supplier question. In the last
// one the escape \x7f ends before Q, which is no hex digit, so they are two separate keys.
TEST(OrderEntry, QuitAtEachQuestionCompactsAndLeaves) {
  for (const std::string keys : {"Q", "YQ", "NY\x7fQ\r"}) {
    Rig rig;
    OrderShop(rig, test::Blocks(LineBytes(" 1", " 1", "1", ' ') + LineBytes(" 2", " 1", "1", 'A')));
    OrderStep step = OrderStep::kCreateOrders;
    rig.Keys(keys);
    rig.Run([&](System& s) { step = CreatePurchaseOrders(s); });
    EXPECT_EQ(step, OrderStep::kOrderMenu) << keys;
    EXPECT_TRUE(rig.sys.OpenOrdersCompacted);
    // Compaction drops the closed line and moves the open one from record 2 to record 1.
    EXPECT_EQ(rig.Bytes("OPENPO.DAT"), test::Blocks(LineBytes(" 2", " 1", "1", 'A')));
  }
}

// The small y, the x and the Enter are passed over without being taken as answers, so Y and N
// alone bring the flow to the supplier question.
TEST(OrderEntry, QuestionsTakeOnlyCapitalAnswers) {
  Rig rig;
  OrderShop(rig);
  rig.Script({Type("yx"), Yes(), Enter(), No()});
  Create(rig);
  EXPECT_TRUE(ScreenMatches(rig, "order_entry_supplier_question"));
}

TEST(OrderEntry, SupplierNotListed) {
  for (const std::string supplier : {"2", "40", "99999"}) {
    Rig rig;
    OrderShop(rig);
    rig.Keys("NN" + supplier + "\r");
    Create(rig);
    // An ASSERT, since the checks below index two pause screens that exist only if both messages
    // came.
    ASSERT_EQ(rig.io.pauses, (std::vector<long>{2500, 2500})) << supplier;
    EXPECT_EQ(DumpRow(rig.io.screens_at_pauses[0], 8),
              Cols({{20, "THERE IS NO SUPPLIER LISTED FOR NUMBER # >  " + supplier}}));
    EXPECT_EQ(DumpRow(rig.io.screens_at_pauses[1], 10),
              Cols({{20, "CHECK SUPPLIER RECORDS TO VERIFY LISTINGS."}}));
    // Then the questions again.
    EXPECT_EQ(rig.At(4, 20, 45), "DO YOU WANT TO DISPLAY COST FOR EACH ITEM  ? ");
    EXPECT_EQ(rig.At(8, 20, 10), "          ");
  }
}

// X has the value 0, which counts as no supplier: the questions come back with no message and no
// pause, unlike a number such as 40 that names no listed supplier.
TEST(OrderEntry, SupplierZeroOrNotANumberStartsOver) {
  Rig rig;
  OrderShop(rig);
  rig.Script({No(), No(), Line("X")});
  Create(rig);
  EXPECT_TRUE(rig.io.pauses.empty());
  EXPECT_EQ(rig.At(4, 20, 46), "DO YOU WANT TO DISPLAY COST FOR EACH ITEM  ?  ");
}

}  // namespace
}  // namespace qs
