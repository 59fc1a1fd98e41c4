// libFuzzer entry: arbitrary keys to the whole program.
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qs::fuzz::RunKeys(data, size);
  return 0;
}
