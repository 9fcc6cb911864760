#pragma once
// A small PDF built to exhaust a page analysis: a picture that decodes to 256 MiB of samples,
// forms that paint forms fifty times over four levels, and a page whose content decodes to
// 80 MiB. Shared by the test that checks the analysis stays bounded and the benchmark that
// times it.

#include <cstddef>
#include <string>

namespace mirevast::testing {

// `size` zero bytes, deflated twice: a few hundred bytes per hundred MiB.
std::string zeros_deflated_twice(std::size_t size);

// Two pages: the picture behind the fan-out of forms, then the endless content.
std::string bomb_and_fan_out_pdf();

}  // namespace mirevast::testing
