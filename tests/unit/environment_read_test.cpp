// The environment is read in one place: app/main.cpp reads each setting once, refuses what it
// refuses and hands the parsed values down, so no setting is read twice to mean two things.
// Every other source file of the program is searched for a read of the environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A read of the environment: getenv and its secure form, the environment block itself, and
// the library call that looks at TMPDIR behind its caller's back.
const std::regex& EnvironmentRead() {
  static const std::regex read(
      "(^|[^A-Za-z0-9_])_*(secure_getenv|getenv|environ|temp_directory_path)([^A-Za-z0-9_]|$)");
  return read;
}

// The one use of the block that reads nothing: the printer's command is started with the
// program's environment handed on as it stands, so that lp finds its scheduler as from a shell.
bool HandsEnvironmentOn(const std::string& line) {
  static const std::regex declared("^\\s*extern char\\*\\* environ;\\s*$");
  static const std::regex spawned("posix_spawnp?\\(.*[, ]environ\\);");
  return std::regex_search(line, declared) || std::regex_search(line, spawned);
}

// Whether the line of code, its comment left out, reads the environment.
bool ReadsEnvironment(const std::string& line) {
  const std::string code = line.substr(0, line.find("//"));
  return std::regex_search(code, EnvironmentRead()) && !HandsEnvironmentOn(code);
}

// The program's own source files: every folder of the tree but app/ (which reads), tests/ (which
// set the environment of the programs they start), the build trees and hidden folders.
std::vector<fs::path> SourcesOutsideApp(const fs::path& root) {
  std::vector<fs::path> files;
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name == "app" || name == "tests" || name.rfind("build", 0) == 0 ||
        name[0] == '.') {
      continue;
    }
    for (const auto& e : fs::recursive_directory_iterator(top.path())) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".cc")) {
        files.push_back(e.path());
      }
    }
  }
  return files;
}

// Each read in `file` outside comments, as "path:line: text".
std::vector<std::string> Reads(const fs::path& root, const fs::path& file) {
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (ReadsEnvironment(line)) {
      found.push_back(fs::relative(file, root).string() + ":" + std::to_string(number) + ": " +
                      line);
    }
  }
  return found;
}

TEST(Environment, OnlyTheEntryReadsIt) {
  const fs::path root = QS_SOURCE_DIR;
  const std::vector<fs::path> files = SourcesOutsideApp(root);
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    for (const std::string& read : Reads(root, file))
      ADD_FAILURE() << "reads the environment: " << read;
  }
}

// The search finds each way of reading, and lets the hand-on alone.
TEST(Environment, TheSearchKnowsEachRead) {
  struct Case {
    const char* line;
    bool read;
  };
  for (const Case& c : std::vector<Case>{
           {R"(  const char* dir = std::getenv("TMPDIR");)", true},
           {R"(if (getenv("HOME") == nullptr) {)", true},
           {R"(  const char* v = secure_getenv("TERM");)", true},
           {"  for (char** e = environ; *e; ++e) {", true},
           {"  char** all = __environ;", true},
           {"  fs::path tmp = std::filesystem::temp_directory_path();", true},
           {"  int rc = posix_spawn(&pid, \"/bin/sh\", &actions, &attr, argv, environ);", false},
           {"extern char** environ;", false},
           {"  // The environment of the child is the program's.", false},
           {"  std::string environment_name = \"x\";", false},
       }) {
    EXPECT_EQ(ReadsEnvironment(c.line), c.read) << c.line;
  }
}

}  // namespace
