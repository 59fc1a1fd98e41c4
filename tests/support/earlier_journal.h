// A journal as the earlier release wrote it (version 1: renamed into place whole, removed once
// its change was done), for the tests of a folder that release left behind.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/journal_file.h"

namespace qs::test {

// "QSJOURNL", version 1 (4 bytes), the number of steps and the steps as version 2 has them,
// then the CRC-32 of all that.
inline std::string EncodeFirstVersionJournal(const std::vector<JournalStep>& steps) {
  const std::string steps_bytes = EncodeJournal(steps).substr(kJournalHeaderLen);
  std::string out = "QSJOURNL";
  out += std::string("\x01\x00\x00\x00", 4);
  out += steps_bytes;
  const auto crc = static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
  return out;
}

}  // namespace qs::test
