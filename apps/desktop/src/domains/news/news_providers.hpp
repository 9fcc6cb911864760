#pragma once
// The news sources the program knows, as the JSON array the front end lists; only those marked
// implemented can be used.

#include "base/json.hpp"

namespace mirevast::news {

Json news_providers_json();

}  // namespace mirevast::news
