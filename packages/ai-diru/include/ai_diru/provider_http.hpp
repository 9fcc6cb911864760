#pragma once
// How the providers talk HTTP: the program's one client, with the limits of a model stream
// (answers may stream for minutes: the wait for the next byte is bounded, and so is the whole
// answer, since a server trickling a byte now and then never meets the idle limit), and the
// two request shapes they send.

#include <chrono>
#include <optional>
#include <string>

#include "net/http_client.hpp"

namespace mirevast::ai {

// 10 s to connect, 300 s for the whole answer, at most 60 s between two bytes.
inline constexpr net::HttpTimeouts kProviderTimeouts{
    std::chrono::seconds(10), std::chrono::seconds(300), std::chrono::seconds(60)};

// A client of its own for one provider.
inline net::HttpClient new_provider_http_client(net::HttpTimeouts timeouts = kProviderTimeouts) {
  return net::HttpClient(timeouts);
}

// Who calls a provider: its key as a secret header, so that the key goes only where a secret
// may go, and the plain headers that must go beside it (an API version). None for a local one.
struct ProviderKey {
  std::optional<net::SecretHeader> key;
  net::HttpHeaders beside;
};

// A model list, at most net::kModelListLimit.
net::HttpRequest provider_get(std::string url, ProviderKey key = {});

// The body is JSON and says so; the answer is a stream of at most net::kAnswerStreamLimit.
net::HttpRequest provider_json_post(std::string url, ProviderKey key, std::string body);

}  // namespace mirevast::ai
