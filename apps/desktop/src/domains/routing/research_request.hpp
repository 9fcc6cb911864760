#pragma once
// Whether a message asks for a look at the web ("recherchiere", "aktuelle news zu", …): a plain
// substring test of its lower-cased form against a fixed list.

#include <string_view>

namespace mirevast::routing {

bool is_research_request(std::string_view text);

}  // namespace mirevast::routing
