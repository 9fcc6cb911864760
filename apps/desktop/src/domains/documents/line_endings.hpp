#pragma once
// One line break for every platform's: text and tables are cut at line feeds, so a file
// written on another system must give the same passages.

#include <string>
#include <string_view>

namespace mirevast::documents {

// Every CR LF pair, and then every remaining CR, becomes a single LF.
std::string normalize_line_endings(std::string_view text);

}  // namespace mirevast::documents
