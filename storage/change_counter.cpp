// The change counter: eight bytes, little-endian, at the start of CHANGES.SEQ. Its calls go
// straight to the system rather than through file_io's fault seam: they are no step of the
// change, and a failure of theirs must not become one.
#include "storage/change_counter.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace qs {

namespace {

std::uint64_t Decode(const std::array<unsigned char, 8>& bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8U | bytes[static_cast<std::size_t>(i)];
  return value;
}

// Reads the counter, lets `next` say its new value, and writes it in one eight-byte write (a
// write within a page, which a reader sees whole).
template <typename Next>
void Update(const std::filesystem::path& dir, int create, Next next) {
  const std::filesystem::path path = dir / kChangeCounterName;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | create, 0666);
  if (fd < 0) return;
  std::array<unsigned char, 8> bytes{};
  std::uint64_t value = 0;
  if (::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())) {
    value = Decode(bytes);
  }
  const std::uint64_t updated = next(value);
  if (updated != value) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<unsigned char>(updated >> (8 * i));
    }
    // A counter that cannot be written (a full disk) is no file at all rather than an
    // empty one left behind by a change that failed.
    if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) &&
        value == 0) {
      ::unlink(path.c_str());
    }
  }
  ::close(fd);
}

}  // namespace

void ChangeStarts(const std::filesystem::path& dir) {
  // A counter left odd by a program killed mid-commit still changes, and stays odd.
  Update(dir, O_CREAT, [](std::uint64_t v) { return (v % 2 == 1) ? v + 2 : v + 1; });
}

void ChangeEnds(const std::filesystem::path& dir) {
  Update(dir, 0, [](std::uint64_t v) { return (v % 2 == 1) ? v + 1 : v; });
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
      ::unlink((dir_ / kChangeCounterName).c_str());
    } else {
      Update(dir_, 0, [was](std::uint64_t) { return was; });
    }
    return;
  }
  ChangeEnds(dir_);
}

std::optional<std::uint64_t> ReadChangeCounter(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kChangeCounterName;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    return std::nullopt;
  }
  std::array<unsigned char, 8> bytes{};
  ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 0);
  ::close(fd);
  if (got == 0) return 0;
  if (got != static_cast<ssize_t>(bytes.size())) return std::nullopt;
  return Decode(bytes);
}

}  // namespace qs
