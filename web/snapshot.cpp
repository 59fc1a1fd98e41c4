// Reading a whole state of a data folder.
#include "web/snapshot.h"

#include <cstdio>
#include <functional>
#include <thread>

#include "model/data_files.h"
#include "os/file_io.h"
#include "storage/change_counter.h"
#include "storage/journal.h"
#include "web/shop.h"

namespace qs::web {

namespace {

// Both the key and the read go through this list; a file read for the pages but not named here
// could change without the key showing it.
const char* const kStateFiles[] = {kInventName, kInvent2Name, kSupplierName,
                                   kOpenPoName, kMachineName, kHistoryName};

// Tries before a state is given up for now; a commit writes for a few milliseconds.
constexpr int kTries = 50;
// With 50 tries there are 49 waits, so giving up takes at least 24.5 ms.
constexpr std::chrono::microseconds kRetryWait(500);

}  // namespace

// Each file adds either "-" or "." with its four numbers, in the list's order. An unreadable
// counter shows as "?", and a waiting journal adds "+J", so its coming or going changes the key
// too.
std::string StateKey(const std::filesystem::path& dir) {
  std::string key;
  std::optional<std::uint64_t> counter = ReadChangeCounter(dir);
  key += counter ? std::to_string(*counter) : "?";
  for (const char* name : kStateFiles) {
    const FileStatus st = NameStatus(dir / name, true);
    if (!st.exists()) {
      key += "-";
      continue;
    }
    key += "." + std::to_string(st.inode) + ":" + std::to_string(st.size) + ":" +
           std::to_string(st.changed_s) + ":" + std::to_string(st.changed_ns);
  }
  if (JournalPending(dir)) key += "+J";
  return key;
}

bool ReadWholeState(const std::filesystem::path& dir, ReadOnlyStock& view, std::string& key) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kRetryWait);
    std::optional<std::uint64_t> before = ReadChangeCounter(dir);
    if (!before || *before % 2 == 1 || JournalPending(dir)) continue;
    // Taken before the files are read: if one changes meanwhile, the stored key is already out of
    // date and the next check reads again.
    std::string key_before = StateKey(dir);
    ReadOnlyStock fresh(dir);
    // Called for its effect alone: the files have to be read before the counter is looked at a
    // second time.
    for (const char* name : kStateFiles) fresh.File(name);
    std::optional<std::uint64_t> after = ReadChangeCounter(dir);
    // Even is not enough here: 12 before and 14 after means a commit ran during the read.
    if (!after || *after != *before || JournalPending(dir)) continue;
    view = std::move(fresh);
    key = key_before;
    return true;
  }
  return false;
}

StateCache::StateCache(std::string name, std::filesystem::path dir,
                       std::chrono::milliseconds recheck)
    : name_(std::move(name)),
      dir_(std::move(dir)),
      recheck_(recheck),
      shop_(std::make_shared<const Shop>()) {}

// The lock is held through a rebuild, so other callers wait for it. A request that holds an
// earlier Shop keeps it alive through its own pointer.
std::shared_ptr<const Shop> StateCache::Current() {
  std::lock_guard<std::mutex> hold(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (checked_ && now - *checked_ < recheck_) return shop_;
  checked_ = now;
  if (StateKey(dir_) == key_) return shop_;
  ReadOnlyStock view(dir_);
  std::string key;
  // `key_` stays as it was, so the read is tried again once `recheck_` has passed.
  if (!ReadWholeState(dir_, view, key)) return shop_;
  key_ = key;
  // The version a page and its ETag carry: short, and telling nothing of the files' inodes.
  char version[24];
  std::snprintf(version, sizeof version, "%016zx", std::hash<std::string>{}(key));
  shop_ = std::make_shared<const Shop>(BuildShop(view, version));
  return shop_;
}

}  // namespace qs::web
