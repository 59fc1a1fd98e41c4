// Files replaced together: a committed replacement is finished however often it is cut off,
// and a marker naming anything outside the folder renames nothing.
#include "storage/file_replacement.h"

#include <gtest/gtest.h>

#include "storage/text_files.h"
#include "tests/support/harness.h"

namespace qs {
namespace {

TEST(FileReplacement, ACommittedReplacementIsFinishedFromWhereItWasCut) {
  test::Rig rig;
  rig.WriteBytes("A.DAT", "old a");
  rig.WriteBytes("B.DAT", "old b");
  // Cut after the commit and after the first rename.
  rig.WriteBytes("A.DAT", "new a");
  rig.WriteBytes("B.NEW", "new b");
  rig.WriteBytes("REPLACE.DAT",
                 FormatTextFile({{Txt("A.NEW"), Txt("A.DAT"), Txt("B.NEW"), Txt("B.DAT")}}));
  FinishReplacement(rig.dir);
  EXPECT_EQ(rig.Bytes("A.DAT"), "new a");
  EXPECT_EQ(rig.Bytes("B.DAT"), "new b");
  EXPECT_FALSE(rig.Exists("B.NEW"));
  EXPECT_FALSE(rig.Exists("REPLACE.DAT"));
  FinishReplacement(rig.dir);  // nothing left to do
  EXPECT_EQ(rig.Bytes("B.DAT"), "new b");
}

TEST(FileReplacement, ScratchFilesWithoutTheMarkerAreLeftAlone) {
  test::Rig rig;
  rig.WriteBytes("A.DAT", "old a");
  rig.WriteBytes("A.NEW", "half");
  FinishReplacement(rig.dir);
  EXPECT_EQ(rig.Bytes("A.DAT"), "old a");
  ReplaceFilesTogether(rig.dir, {{"A.DAT", "new a"}, {"C.DAT", "new c"}});
  EXPECT_EQ(rig.Bytes("A.DAT"), "new a");
  EXPECT_EQ(rig.Bytes("C.DAT"), "new c");
  EXPECT_FALSE(rig.Exists("A.NEW"));
  EXPECT_FALSE(rig.Exists("REPLACE.DAT"));
}

TEST(FileReplacement, AMarkerNamingPathsRenamesNothing) {
  test::Rig rig;
  std::filesystem::create_directory(rig.dir / "sub");
  rig.WriteBytes("sub/X.DAT", "x");
  rig.WriteBytes("REPLACE.DAT", FormatTextFile({{Txt("sub/X.DAT"), Txt("../X.DAT")}}));
  EXPECT_TRUE(PendingReplacement(rig.dir).empty());
  FinishReplacement(rig.dir);
  EXPECT_EQ(rig.Bytes("sub/X.DAT"), "x");
  EXPECT_FALSE(std::filesystem::exists(rig.dir.parent_path() / "X.DAT"));
  EXPECT_FALSE(rig.Exists("REPLACE.DAT"));
}

}  // namespace
}  // namespace qs
