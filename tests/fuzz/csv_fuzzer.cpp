// libFuzzer entry: arbitrary bytes as an import file, to the CSV reader and the import.
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qs::fuzz::RunCsv(data, size);
  return 0;
}
