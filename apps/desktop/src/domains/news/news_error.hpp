#pragma once
// The one error of the news connection and the economic calendar: what the user must fix in
// the news settings, or what went wrong on the way to the provider.

#include <string>

#include "platform/secret_store.hpp"

namespace mirevast::news {

struct NewsError {
  enum class Kind {
    no_provider_chosen,  // a save without a provider id
    not_connected,       // no provider is set
    not_implemented,     // detail: the stored provider id
    no_api_key,          // the provider's key is not stored
    invalid_date,        // a range date not written YYYY-MM-DD
    network,             // detail: the client's German text
    provider,            // detail: the client's German text
    database,            // detail: the engine's text
    key_store,           // detail: the credential store's failure, for the log
  };
  Kind kind;
  std::string detail;
  // Of key_store: how the store failed, which decides what the user is told.
  platform::CredentialStoreError::Kind store =
      platform::CredentialStoreError::Kind::platform_failure;

  bool operator==(const NewsError&) const = default;
};

std::string describe(const NewsError& error);

}  // namespace mirevast::news
