// A whole state of one data folder, read beside the program that changes it. The reader takes
// the files only between commits: it reads the change counter (storage/change_counter.h)
// before and after reading them and keeps what it read only when both readings are the same
// even number and no journal waits; otherwise it tries again and, failing that, keeps the last
// whole state it had. It never finishes a journal, takes no lock and writes nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "model/read_only_stock.h"

namespace qs::web {

inline constexpr const char* kHistoryName = "HISTORY.CSV";

// What changes when any file of the state changes: the counter and each file's identity,
// length and time of change. Cheap to take (a stat per file).
std::string StateKey(const std::filesystem::path& dir);

// The files read as one whole state into `view`; false when a commit was under way or a
// journal waits throughout the tries.
bool ReadWholeState(const std::filesystem::path& dir, ReadOnlyStock& view, std::string& key);

struct Shop;  // web/shop.h

// The last whole state of a folder, read afresh when its key has changed and at most every
// `recheck` apart. Safe to share between the server's threads.
class StateCache {
 public:
  StateCache(std::string name, std::filesystem::path dir,
             std::chrono::milliseconds recheck = std::chrono::milliseconds(100));

  const std::string& name() const { return name_; }
  const std::filesystem::path& dir() const { return dir_; }
  // The newest whole state; never null (an empty shop before the first whole read).
  std::shared_ptr<const Shop> Current();

 private:
  std::string name_;
  std::filesystem::path dir_;
  std::chrono::milliseconds recheck_;
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> checked_;
  std::string key_;
  std::shared_ptr<const Shop> shop_;
};

}  // namespace qs::web
