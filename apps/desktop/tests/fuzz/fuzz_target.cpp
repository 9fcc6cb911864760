// The fuzz target of the readers of outside input: the first byte picks what the rest is fed
// to, so one corpus and one run cover them all. The entry has libFuzzer's form, so this file
// links with libFuzzer as well as with fuzz_driver.cpp.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/fuzz_check.hpp"

namespace {

// How often each target ran, printed when the run ends.
struct Counts {
  long json = 0;
  long headers = 0;
  long bridge = 0;
  long pdf = 0;
  ~Counts() {
    std::printf("fuzz: %ld JSON inputs, %ld header sets, %ld bridge requests, %ld PDF files\n",
                json, headers, bridge, pdf);
  }
};
Counts counts;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0]) {
    case 'h':
      ++counts.headers;
      mirevast::fuzz::check_caller_headers(rest);
      break;
    case 'b':
      ++counts.bridge;
      mirevast::fuzz::send_to_bridge(rest);
      break;
    case 'p':
      ++counts.pdf;
      mirevast::fuzz::read_pdf_pages(rest);
      break;
    default:
      ++counts.json;
      mirevast::fuzz::read_json_inputs(rest);
      break;
  }
  return 0;
}
