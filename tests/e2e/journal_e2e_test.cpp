// Journals the program could not have written, in a real terminal: each crafted journal is
// the journal error at start-up with nothing acted on, check says how to be rid of it, and a
// journal of 2 GiB under an address limit of 1 GiB is refused by its length at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/data_files.h"
#include "storage/journal.h"
#include "tests/support/crafted_journals.h"
#include "tests/support/crash_states.h"
#include "tests/support/harness.h"
#include "tests/support/reliability_shop.h"
#include "tests/support/tmux_session.h"

namespace qs::test {
namespace {

class JournalEndToEnd : public TmuxTest {};

// The error screen's numbers, as the terminal shows row 14.
std::string ErrorNumbers(int code, int location) {
  return std::string(20, ' ') + " " + std::to_string(code) + std::string(18, ' ') +
         std::to_string(location);
}

TEST_F(JournalEndToEnd, EveryCraftedJournalIsTheJournalErrorAndNothingIsActedOn) {
  for (const CraftedJournal& c : CraftedJournals()) {
    SCOPED_TRACE(c.name);
    Rig shop;
    LayShop(shop);
    const std::filesystem::path outside = shop.dir.string() + "-outside";
    std::filesystem::create_directory(outside);
    LayCraftedJournal(c, shop.dir, outside);
    FolderImage before = ReadFolder(shop.dir);

    tmux_->SetArguments("-d " + shop.dir.string());
    Launch();
    ASSERT_TRUE(WaitFor("EXECUTION ERROR")) << Screen();
    EXPECT_EQ(Row(14), ErrorNumbers(72, c.location));
    Keys(" ");
    ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
    ExitProgram();
    // The exit records the run in CHK.DAT, as every exit does, and the lock file stays behind
    // the program; nothing else changed. (Compared whole: the images are too long to show.)
    FolderImage after = ReadFolder(shop.dir);
    for (const char* left : {kChkName, "INUSE.LCK"}) {
      before.erase(left);
      after.erase(left);
    }
    EXPECT_TRUE(after == before);
    EXPECT_EQ(ReadFolder(outside)[kOutsideFile], kOutsideBytes);

    const std::string report =
        Shell(std::string(QS_BINARY) + " -d " + shop.dir.string() + " check 2>&1; echo status $?");
    EXPECT_NE(report.find("JOURNAL.DAT: "), std::string::npos) << report;
    EXPECT_NE(report.find("until a person moves it out of the folder"), std::string::npos)
        << report;
    EXPECT_NE(report.find("status 1"), std::string::npos) << report;
    std::filesystem::remove_all(outside);
  }
}

// A sparse JOURNAL.DAT of 2 GiB is refused by its length before it is read: under an address
// limit of 1 GiB the error screen comes at once, the run goes on to the main menu and its
// exit, and the terminal is given back as it was.
TEST_F(JournalEndToEnd, AHugeJournalIsRefusedByItsLengthUnderAnAddressLimit) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer maps terabytes of shadow memory: no address limit holds";
#endif
  WriteInstallation();
  Write(kJournalName, "QSJOURNL");
  std::filesystem::resize_file(Path(kJournalName), std::uintmax_t{2} << 30);
  How how;
  how.address_limit = 1L << 30;
  Launch(how);
  ASSERT_TRUE(WaitFor("EXECUTION ERROR", 5000)) << Screen();
  EXPECT_EQ(Row(14), ErrorNumbers(72, kJournalTooLongLocation));
  Keys(" ");
  ASSERT_TRUE(WaitFor("Your Selection:")) << Screen();
  ExitProgram();
  EXPECT_TRUE(WaitFor("icanon echo")) << Screen();
  EXPECT_EQ(std::filesystem::file_size(Path(kJournalName)), std::uintmax_t{2} << 30);
}

}  // namespace
}  // namespace qs::test
