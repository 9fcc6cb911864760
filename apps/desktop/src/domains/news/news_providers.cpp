/*
 * Holds the provider table and copies it into a new JSON array on each call.
 */
#include "domains/news/news_providers.hpp"

#include <array>
#include <string_view>

namespace mirevast::news {

namespace {

struct NewsProvider {
  std::string_view id, name;
  bool implemented;
};

// Table order is the order of the JSON array. The ids are what callers see as "id", so renaming
// one changes the output.
constexpr std::array kNewsProviders = {
    NewsProvider{"finnhub", "Finnhub", true},
    NewsProvider{"trading_economics", "Trading Economics", false},
    NewsProvider{"fmp", "Financial Modeling Prep", false},
};

}  // namespace

Json news_providers_json() {
  Json out = Json::array();
  for (const auto& p : kNewsProviders) {
    out.push_back({{"id", p.id}, {"name", p.name}, {"implemented", p.implemented}});
  }
  return out;
}

}  // namespace mirevast::news
