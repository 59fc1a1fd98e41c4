// The change counter: eight bytes, little-endian, at the start of CHANGES.SEQ. Its calls go
// are the disk's unchecked ones, which no fault-injecting wrapper counts: they are no step of
// the change, and a failure of theirs must not become one.
#include "storage/change_counter.h"

#include <array>
#include <cerrno>

#include "os/disk.h"

namespace qs {

namespace {

std::uint64_t Decode(const std::array<unsigned char, 8>& bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8U | bytes[static_cast<std::size_t>(i)];
  return value;
}

// Reads the counter, lets `next` say its new value, and writes it in one eight-byte write (a
// write within a page, which a reader sees whole).
// Never through a link, never waiting on what was put under the name; anything else there
// fails at the read or the write, which loses nothing but the count.
OpenMode CounterMode(bool create) {
  return OpenMode{.access = Access::kReadWrite, .create = create, .any_kind = true};
}

constexpr long kCounterBytes = 8;

template <typename Next>
void Update(const std::filesystem::path& dir, bool create, Next next) {
  const std::filesystem::path path = dir / kChangeCounterName;
  Disk& disk = TheDisk();
  int fd = disk.TryOpen(path, CounterMode(create));
  if (fd < 0) return;
  std::array<unsigned char, 8> bytes{};
  std::uint64_t value = 0;
  if (disk.TryRead(fd, bytes.data(), bytes.size(), 0) == kCounterBytes) {
    value = Decode(bytes);
  }
  const std::uint64_t updated = next(value);
  if (updated != value) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<unsigned char>(updated >> (8 * i));
    }
    // A counter that cannot be written (a full disk) is no file at all rather than an
    // empty one left behind by a change that failed.
    if (disk.TryWrite(fd, bytes.data(), bytes.size(), 0) != kCounterBytes && value == 0) {
      disk.TryDelete(path);
    }
  }
  disk.Close(fd);
}

}  // namespace

void ChangeStarts(const std::filesystem::path& dir) {
  // A counter left odd by a program killed mid-commit still changes, and stays odd.
  Update(dir, true, [](std::uint64_t v) { return (v % 2 == 1) ? v + 2 : v + 1; });
}

void ChangeEnds(const std::filesystem::path& dir) {
  Update(dir, false, [](std::uint64_t v) { return (v % 2 == 1) ? v + 1 : v; });
}

ChangeWindow::ChangeWindow(const std::filesystem::path& dir) : dir_(dir) {
  before_ = ReadChangeCounter(dir_);
  ChangeStarts(dir_);
}

ChangeWindow::~ChangeWindow() {
  if (nothing_changed_ && before_ && *before_ % 2 == 0) {
    const std::uint64_t was = *before_;
    if (was == 0) {
      // The counter this commit made: gone again, as everything else of the change.
      TheDisk().TryDelete(dir_ / kChangeCounterName);
    } else {
      Update(dir_, false, [was](std::uint64_t) { return was; });
    }
    return;
  }
  ChangeEnds(dir_);
}

std::optional<std::uint64_t> ReadChangeCounter(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kChangeCounterName;
  Disk& disk = TheDisk();
  int fd = disk.TryOpen(path, OpenMode{.any_kind = true});
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    return std::nullopt;
  }
  std::array<unsigned char, 8> bytes{};
  long got = disk.TryRead(fd, bytes.data(), bytes.size(), 0);
  disk.Close(fd);
  if (got == 0) return 0;
  if (got != kCounterBytes) return std::nullopt;
  return Decode(bytes);
}

}  // namespace qs
