// libFuzzer entry: arbitrary data files, then start-up and keys.
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qs::fuzz::RunFiles(data, size);
  return 0;
}
