/*
 * Renders a NewsError as English text, adding the detail only for kinds whose cause varies.
 */
#include "domains/news/news_error.hpp"

namespace mirevast::news {

// Without a default case, a compiler can warn when a new kind is left out here. The return after
// the switch covers a value outside the enumeration and gives the bare detail.
std::string describe(const NewsError& error) {
  switch (error.kind) {
    case NewsError::Kind::no_provider_chosen:
      return "no news provider chosen";
    case NewsError::Kind::not_connected:
      return "no news provider connected";
    case NewsError::Kind::not_implemented:
      return "news provider not implemented: " + error.detail;
    case NewsError::Kind::no_api_key:
      return "no API key stored for the news provider";
    case NewsError::Kind::invalid_date:
      return "invalid date (expected YYYY-MM-DD)";
    case NewsError::Kind::network:
      return "network error: " + error.detail;
    case NewsError::Kind::provider:
      return "news provider returned an error: " + error.detail;
    case NewsError::Kind::database:
      return "database error: " + error.detail;
    case NewsError::Kind::key_store:
      return "credential store error: " + error.detail;
  }
  return error.detail;
}

}  // namespace mirevast::news
