// Replays the saved fuzz corpus and every crash found so far through both targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/fuzz_targets.h"

namespace qs {
namespace {

std::vector<std::string> Inputs(const std::string& folder) {
  std::vector<std::string> out;
  std::filesystem::path dir = std::filesystem::path(QS_FUZZ_DIR) / folder;
  if (!std::filesystem::exists(dir)) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out.push_back(ss.str());
  }
  return out;
}

void Replay(void (*target)(const std::uint8_t*, std::size_t), const std::string& folder) {
  for (const std::string& input : Inputs(folder)) {
    target(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
}

TEST(FuzzReplay, KeysCorpus) {
  Replay(fuzz::RunKeys, "keys_corpus");
}
TEST(FuzzReplay, FilesCorpus) {
  Replay(fuzz::RunFiles, "files_corpus");
}
TEST(FuzzReplay, CrashesFoundSoFar) {
  Replay(fuzz::RunKeys, "crashes/keys");
  Replay(fuzz::RunFiles, "crashes/files");
}

}  // namespace
}  // namespace qs
