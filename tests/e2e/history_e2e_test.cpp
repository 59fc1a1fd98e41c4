// The history in a real terminal: a removal typed at the screen leaves its line in
// HISTORY.CSV, with the time of the terminal's clock and the date confirmed at start-up, and
// the history command of the real binary shows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

class HistoryEndToEnd : public test::TmuxTest {};

std::string RunCommand(const std::string& args) {
  std::string out;
  FILE* p = ::popen((std::string(QS_BINARY) + " " + args + " 2>&1; echo \"|$?\"").c_str(), "r");
  char buf[4096];
  std::size_t n;
  while (p != nullptr && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p != nullptr) ::pclose(p);
  return out;
}

TEST_F(HistoryEndToEnd, ARemovalAtTheScreenIsALineTheHistoryCommandShows) {
  WriteInstallation();
  Write("INVENT.DAT", test::Blocks(test::ItemBytes("BOLT", 'A') + test::ItemBytes("NUT", 'A')));
  Write("INVENT2.DAT",
        test::Blocks(test::DetailBytes("HEX 1/4", "0.10", "EA", "0.25", "40", "50", "10", "1") +
                     test::DetailBytes("M8", "0.05", "EA", "0.15", "90", "50", "10", "1")));
  ToMainMenu();
  Keys("3");
  ASSERT_TRUE(WaitFor("Remove Items From Stock")) << Screen();
  Keys("1");
  ASSERT_TRUE(WaitFor("<I>ndividual SORT  ?")) << Screen();
  Keys("I");
  ASSERT_TRUE(WaitFor("Enter Stock Number of Item to Remove  ?")) << Screen();
  Keys("BOLT\r");
  ASSERT_TRUE(WaitFor("Number of Items Removed  ?")) << Screen();
  Keys("2\r");
  ASSERT_TRUE(WaitFor("Enter Stock Number of Item to Remove  ?")) << Screen();
  Keys("Q\r");
  ASSERT_TRUE(WaitFor("Remove Items From Stock")) << Screen();
  Keys("3");
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  ExitProgram();

  const std::string header =
      "time,date,change,stock_number,on_hand_before,on_hand_after,quantity,order_number,"
      "supplier,detail\n";
  const std::string history = Bytes("HISTORY.CSV");
  ASSERT_EQ(history.substr(0, header.size()), header) << history;
  const std::string line = history.substr(header.size());
  // faketime's clock, which runs on from 09:30:00, and the local offset.
  EXPECT_EQ(line.substr(0, 16), "2026-12-21T09:30") << line;
  EXPECT_EQ(line.substr(25), ",12/21/26,removal,BOLT,40,38,2,,,\n") << line;

  const std::string dir = dir_.string();
  EXPECT_EQ(RunCommand("-d " + dir + " history BOLT"), header + line + "|0\n");
  EXPECT_EQ(RunCommand("-d " + dir + " history NUT"), header + "|0\n");
  EXPECT_EQ(RunCommand("-d " + dir + " export items --as-of 12/21/26"),
            "stock_number,on_hand\r\nBOLT,38\r\nNUT,90\r\n|0\n");
  EXPECT_EQ(RunCommand("-d " + dir + " export items --as-of 2026-12-20"),
            "quillstock: export: --as-of: the history begins on 2026-12-21; it can answer for "
            "that day and later\n|2\n");
  EXPECT_EQ(RunCommand("-d " + dir + " check").find("HISTORY"), std::string::npos);
}

}  // namespace
}  // namespace qs
