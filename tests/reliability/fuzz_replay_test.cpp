// Replays the saved fuzz corpus and every crash found so far through every target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/fuzz_targets.h"

namespace qs {
namespace {

// Every input saved in the folder; the empty marker files that keep a folder in git are
// not inputs.
std::vector<std::string> Inputs(const std::string& folder) {
  std::vector<std::string> out;
  std::filesystem::path dir = std::filesystem::path(QS_FUZZ_DIR) / folder;
  if (!std::filesystem::is_directory(dir)) {
    ADD_FAILURE() << dir << " is missing";
    return out;
  }
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename() == ".keep") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out.push_back(ss.str());
  }
  return out;
}

// A corpus that is missing or empty would let the replay pass having run nothing; the
// crash folders, empty while nothing has been found, may be.
void Replay(void (*target)(const std::uint8_t*, std::size_t), const std::string& folder,
            bool may_be_empty = false) {
  std::vector<std::string> inputs = Inputs(folder);
  if (!may_be_empty) {
    ASSERT_FALSE(inputs.empty()) << folder << " holds no inputs: `make fuzz` grows it";
  }
  for (const std::string& input : inputs) {
    target(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
}

TEST(FuzzReplay, KeysCorpus) {
  Replay(fuzz::RunKeys, "keys_corpus");
}
TEST(FuzzReplay, FilesCorpus) {
  Replay(fuzz::RunFiles, "files_corpus");
}
TEST(FuzzReplay, CsvCorpus) {
  Replay(fuzz::RunCsv, "csv_corpus");
}
TEST(FuzzReplay, JournalCorpus) {
  Replay(fuzz::RunJournal, "journal_corpus");
}
TEST(FuzzReplay, CrashesFoundSoFar) {
  Replay(fuzz::RunKeys, "crashes/keys", true);
  Replay(fuzz::RunFiles, "crashes/files", true);
  Replay(fuzz::RunCsv, "crashes/csv", true);
  Replay(fuzz::RunJournal, "crashes/journal", true);
}

}  // namespace
}  // namespace qs
