// The memory of the commands that read a whole folder: export (CSV, JSON) and check of a
// folder of many open order lines hold no more than of a folder of a few, because each row
// is written as its record is read. The program runs as a command in a process of its own,
// and its peak resident set is what the kernel reports for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/command_fixture.h"
#include "tests/support/command_process.h"

namespace qs::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer each record costs some twenty times as long, and the sanitizer's
// own memory has no fixed size: the folder is smaller and only the growth is held to.
constexpr long kManyLines = 100'000;
constexpr bool kSanitized = true;
#else
constexpr long kManyLines = 1'000'000;
constexpr bool kSanitized = false;
#endif
constexpr long kPeakKib = 16 * 1024;   // the most a command may hold, whatever the folder
constexpr long kGrowthKib = 4 * 1024;  // the most the many lines may add to a few

// 999 items, a supplier and `lines` open order lines naming them.
void WriteLines(Rig& rig, long lines) {
  rig.Install();
  std::string items, details;
  for (int slot = 1; slot <= 999; ++slot) {
    items += ItemBytes("ITEM-" + std::to_string(slot), 'A');
    details += DetailBytes("Part " + std::to_string(slot), "1.5", "EA", "2.5", "10", "5", "3", "1");
  }
  rig.WriteBytes("INVENT.DAT", Blocks(items));
  rig.WriteBytes("INVENT2.DAT", Blocks(details));
  rig.WriteBytes(
      "SUPPLIER.DAT",
      Blocks(SupplierBytes({"ACME", "1 MILL RD", "TOLEDO, OH", "43601", "555-0101", "A-17"})));
  std::string open;
  open.reserve(static_cast<std::size_t>(lines) * 31);
  for (long n = 0; n < lines; ++n) {
    open += LineBytes(std::to_string(n % 999 + 1), std::to_string(n % 90000 + 1), "5", 'A', "1");
  }
  rig.WriteBytes("OPENPO.DAT", Blocks(open));
  WriteInstallationFiles(rig.dir, 2000, 99, "ACME SUPPLY", 0.04f, 90001);
}

// The objects of a JSON array, counted as the text streams by; false once it is not JSON.
class ArrayCounter : public nlohmann::json::json_sax_t {
 public:
  long objects = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    if (++depth_ == 2) ++objects;
    return true;
  }
  bool key(string_t&) override { return true; }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override {
    return false;
  }

 private:
  int depth_ = 0;
};

struct Measured {
  long peak_kib;
  long rows;  // CSV lines after the header, JSON objects
  bool valid;
};

Measured Measure(const Rig& rig, const std::vector<std::string>& command, bool json) {
  std::vector<std::string> args = {"-d", rig.dir.string()};
  args.insert(args.end(), command.begin(), command.end());
  // JSON goes to a file and is parsed from it as a stream: the test's own memory stays
  // small too, as a child starts with its parent's resident pages counted.
  const std::filesystem::path json_file = rig.Path("out.json");
  std::ofstream json_out;
  if (json) json_out.open(json_file, std::ios::binary);
  long line_ends = 0;
  ProcessRun run = RunCommand(args, [&](std::string_view piece) {
    if (json) {
      json_out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    } else {
      for (std::size_t at = 0; (at = piece.find('\n', at)) != std::string_view::npos; ++at) {
        ++line_ends;
      }
    }
  });
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  Measured m{run.peak_kib, line_ends - 1, true};
  if (json) {
    json_out.close();
    std::ifstream in(json_file, std::ios::binary);
    ArrayCounter counter;
    m.valid = nlohmann::json::sax_parse(in, &counter);
    m.rows = counter.objects;
    std::filesystem::remove(json_file);
  }
  return m;
}

TEST(CommandMemory, ExportAndCheckOfManyLinesHoldNoMoreThanOfAFew) {
  if (kSanitized) {
    // The sanitizer keeps freed memory back for a while; a small hold makes the peak a
    // measure of what the program keeps.
    std::string options = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
    ::setenv("ASAN_OPTIONS", (options + ":quarantine_size_mb=1").c_str(), 1);
  }
  Rig few, many;
  WriteLines(few, 10);
  WriteLines(many, kManyLines);
  struct Case {
    std::vector<std::string> command;
    bool json;
    bool rows_are_lines;  // export: one row per open line
  };
  const Case cases[] = {
      {{"export", "orders"}, false, true},
      {{"export", "orders", "--format", "json"}, true, true},
      {{"check"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.back());
    Measured small = Measure(few, c.command, c.json);
    Measured large = Measure(many, c.command, c.json);
    EXPECT_TRUE(large.valid);
    if (c.rows_are_lines) {
      EXPECT_EQ(small.rows, 10);
      EXPECT_EQ(large.rows, kManyLines);
    }
    EXPECT_LT(large.peak_kib - small.peak_kib, kGrowthKib)
        << small.peak_kib << " KiB for 10 lines, " << large.peak_kib << " KiB for " << kManyLines;
    if (!kSanitized) {
      EXPECT_LT(large.peak_kib, kPeakKib);
    }
    std::printf("%s: %ld KiB at most for 10 open lines, %ld KiB for %ld\n",
                c.command.size() > 1
                    ? (c.command[0] + " " + c.command[1] + (c.json ? " json" : " csv")).c_str()
                    : "check",
                small.peak_kib, large.peak_kib, kManyLines);
  }
}

}  // namespace
}  // namespace qs::test
