// libFuzzer entry: arbitrary bytes as a change's journal, then its finishing.
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qs::fuzz::RunJournal(data, size);
  return 0;
}
