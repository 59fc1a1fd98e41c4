// No file-system call outside os/: the program's sources are read line by line (comments and
// quoted text left out) for a call of the operating system's files, a header that brings them,
// or a std::filesystem operation that touches the disk, and each one found outside the Disk
// seam fails the test with its file and line. The few files still allowed are listed below,
// each with why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qs {
namespace {

const std::filesystem::path kRoot = QS_SOURCE_DIR;

// Folders of the tree that are not the program: the seam itself, and what builds, tests or
// measures the program.
const char* const kNotTheProgram[] = {
    "os",     // the Disk seam: every file call of the program is made here
    "tests",  // the tests make folders, files and links of their own to run the program on
    "bench",  // likewise the benchmarks
    "tools",  // the build's own tools (the manual page), never part of the program
};

// Files of the program that may still make file calls themselves, each with why.
const std::map<std::string, std::string> kAllowed = {
    // The terminal seam: termios, isatty and the reads and writes of the terminal itself,
    // and the wake-up pipe of its key reader, are no file of the data folder.
    {"terminal/", "the terminal's own calls"},
    // A pipe to a |command printer and the shell at its other end: process plumbing.
    {"printer/printer_command.cpp", "the printer command's pipe"},
};

// The line with its comment and its quoted text taken out; `in_block` carries a /* comment
// over to the next line.
std::string CodeOf(const std::string& line, bool& in_block) {
  std::string code;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (in_block) {
      if (line.compare(i, 2, "*/") == 0) {
        in_block = false;
        ++i;
      }
      continue;
    }
    if (line.compare(i, 2, "//") == 0) break;
    if (line.compare(i, 2, "/*") == 0) {
      in_block = true;
      ++i;
      continue;
    }
    const char c = line[i];
    if (c == '"' || c == '\'') {
      // An include's <...> is kept; a quoted text or character is not code.
      for (++i; i < line.size() && line[i] != c; ++i) {
        if (line[i] == '\\') ++i;
      }
      code += "\"\"";
      continue;
    }
    code += c;
  }
  return code;
}

// The file-system calls a line of code makes, as the text that shows each.
std::vector<std::string> FileCallsIn(const std::string& code) {
  static const std::regex shapes[] = {
      // The headers of the operating system's file calls, and C++'s file streams.
      std::regex(R"(#\s*include\s*<(fcntl\.h|unistd\.h|sys/stat\.h|sys/file\.h|dirent\.h|)"
                 R"(fstream)>)"),
      // A call of the C library's or the system's, not a member of something.
      std::regex(R"((?:^|[^\w.>:])(?:std)?(?:::)?(open|openat|creat|read|pread|pwrite|write|)"
                 R"(readv|writev|lseek|stat|lstat|fstat|fstatat|statx|access|faccessat|unlink|)"
                 R"(unlinkat|rename|renameat|fsync|fdatasync|ftruncate|truncate|posix_fallocate|)"
                 R"(mkstemp|mkostemp|mkdtemp|mkdir|rmdir|opendir|readdir|flock|fcntl|fchmod|)"
                 R"(fchown|chmod|chown|fopen|freopen|close|readlink|realpath)\s*\()"),
      // std::filesystem's operations that look at or change the disk (a path's own
      // arithmetic does not).
      std::regex(R"(\b(?:std::filesystem|fs)::(exists|remove|remove_all|rename|)"
                 R"(create_directory|create_directories|directory_iterator|)"
                 R"(recursive_directory_iterator|file_size|is_regular_file|is_directory|)"
                 R"(is_symlink|is_fifo|is_other|status|symlink_status|canonical|)"
                 R"(weakly_canonical|read_symlink|copy|copy_file|resize_file|last_write_time|)"
                 R"(permissions|temp_directory_path|current_path|space|equivalent|)"
                 R"(create_symlink|create_hard_link)\b)"),
      std::regex(R"((?:^|[^<\w:])(?:std::)?[io]?fstream\b)"),
  };
  std::vector<std::string> found;
  for (const std::regex& shape : shapes) {
    for (auto it = std::sregex_iterator(code.begin(), code.end(), shape);
         it != std::sregex_iterator(); ++it) {
      found.push_back(it->str());
    }
  }
  return found;
}

std::vector<std::string> FileCallsInText(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  std::string line;
  bool in_block = false;
  while (std::getline(lines, line)) {
    for (const std::string& call : FileCallsIn(CodeOf(line, in_block))) found.push_back(call);
  }
  return found;
}

bool Allowed(const std::string& relative) {
  return std::any_of(kAllowed.begin(), kAllowed.end(), [&](const auto& entry) {
    const std::string& where = entry.first;
    return where.back() == '/' ? relative.rfind(where, 0) == 0 : relative == where;
  });
}

// Every .cpp and .h of the program outside os/, as paths from the top of the tree.
std::vector<std::string> ProgramSources() {
  std::vector<std::string> sources;
  for (const auto& folder : std::filesystem::directory_iterator(kRoot)) {
    const std::string name = folder.path().filename().string();
    if (!folder.is_directory() || name.front() == '.' || name.rfind("build", 0) == 0 ||
        std::find(std::begin(kNotTheProgram), std::end(kNotTheProgram), name) !=
            std::end(kNotTheProgram)) {
      continue;
    }
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder.path())) {
      const std::string ext = file.path().extension().string();
      if (file.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
        sources.push_back(std::filesystem::relative(file.path(), kRoot).string());
      }
    }
  }
  std::sort(sources.begin(), sources.end());
  return sources;
}

TEST(DiskSeam, NoFileCallOutsideOs) {
  const std::vector<std::string> sources = ProgramSources();
  // The scan sees the program's folders at all.
  ASSERT_NE(std::find(sources.begin(), sources.end(), "storage/record_file.cpp"), sources.end());
  ASSERT_NE(std::find(sources.begin(), sources.end(), "printer/printer_port.cpp"), sources.end());
  for (const std::string& relative : sources) {
    if (Allowed(relative)) continue;
    std::ifstream in(kRoot / relative);
    std::string line;
    bool in_block = false;
    for (int number = 1; std::getline(in, line); ++number) {
      for (const std::string& call : FileCallsIn(CodeOf(line, in_block))) {
        ADD_FAILURE() << relative << ":" << number << ": " << call
                      << " is a file-system call outside os/ (go through os/disk.h)";
      }
    }
  }
}

TEST(DiskSeam, EveryAllowedPlaceIsStillThere) {
  // An exception whose file has gone (or been renamed) would allow whatever takes its name.
  for (const auto& [where, why] : kAllowed) {
    EXPECT_TRUE(std::filesystem::exists(kRoot / where)) << where << " (" << why << ")";
  }
}

TEST(DiskSeam, TheScanFindsEachKindOfCall) {
  struct Case {
    const char* text;
    std::size_t calls;
  };
  const Case cases[] = {
      {"#include <unistd.h>", 1},
      {"#include <fcntl.h>", 1},
      {"#include <sys/stat.h>", 1},
      {"#include <fstream>", 1},
      {"  ::unlink(temp.c_str());", 1},
      {"  int fd = ::open(p.c_str(), O_RDONLY);", 1},
      {"  if (fsync(fd) != 0) return;", 1},
      {"  std::FILE* in = std::fopen(name, \"rb\");", 1},
      {"  ssize_t n = ::pread(fd, b, n, 0);", 1},
      {"  std::filesystem::remove_all(dir, ec);", 1},
      {"  for (auto& e : std::filesystem::directory_iterator(dir)) {", 1},
      {"  if (fs::exists(p)) {", 1},
      {"  std::ifstream in(path, std::ios::binary);", 1},
      {"  ::close(a); ::close(b);", 2},
      // Through the seam, members and a path's own arithmetic are not file calls.
      {"#include \"os/disk.h\"", 0},
      {"  int fd = TheDisk().TryOpen(path, OpenMode{});", 0},
      {"  disk.TryRename(temp_, path);", 0},
      {"  in.read(buf, n); out->write(buf, n);", 0},
      {"  std::filesystem::path p = dir / name;", 0},
      {"  return p.lexically_normal();", 0},
      {"  CloseFile(fd); ReadAt(fd, b, n, 0, loc); DeleteFile(p, loc);", 0},
      {"  posix_spawn_file_actions_addopen(&a, 1, x, O_WRONLY, 0);", 0},
      // Comments and quoted text say what they like.
      {"  // ::unlink would follow nothing here", 0},
      {"  why = \"cannot be read (error 5)\";", 0},
      {"  /* ::open( */ int x = 0;", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileCallsInText(c.text).size(), c.calls) << c.text;
  }
  // A block comment goes on over lines.
  EXPECT_TRUE(FileCallsInText("/* a note\n ::unlink(p);\n */ int y;").empty());
  EXPECT_EQ(FileCallsInText("/* a note */\n::unlink(p);").size(), 1U);
}

}  // namespace
}  // namespace qs
