#pragma once
// Catalogues fixed in the program: order-flow data sources, news sources and calendar
// providers, each as the JSON array the front end lists.

#include "json.hpp"

namespace mirevast {

Json orderflow_providers_json();
Json news_providers_json();
Json calendar_providers_json();

}  // namespace mirevast
