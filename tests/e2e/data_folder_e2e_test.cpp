// The screen program in a data folder chosen on the command line or by QUILLSTOCK_DATA: it
// reads and writes the files there, and nothing in the directory it was started from.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/harness.h"
#include "tests/support/tmux_session.h"

namespace qs {
namespace {

class DataFolderEndToEnd : public test::TmuxTest {};

TEST_F(DataFolderEndToEnd, TheScreenProgramWorksInTheChosenFolder) {
  struct Case {
    std::string args, env;
  };
  const std::filesystem::path shop = dir_ / "shop";
  const Case cases[] = {{"-d shop", ""}, {"", "QUILLSTOCK_DATA=" + shop.string()}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(shop);
    std::filesystem::create_directory(shop);
    test::WriteInstallationFiles(shop);
    tmux_->SetArguments(c.args);
    ToMainMenu({}, c.env);
    ASSERT_TRUE(WaitFor("ACME SUPPLY")) << Screen();
    ExitProgram();
    EXPECT_NE(Bytes("shop/CHK.DAT").find("\"12/21/26\""), std::string::npos) << c.args << c.env;
    EXPECT_TRUE(Exists("shop/INVENT.DAT")) << c.args << c.env;
    for (const char* name : {"CHK.DAT", "INVENT.DAT", "MACHINE.DAT", "PRINTER.TXT"}) {
      EXPECT_FALSE(Exists(name)) << name << " " << c.args << c.env;
    }
  }
}

}  // namespace
}  // namespace qs
