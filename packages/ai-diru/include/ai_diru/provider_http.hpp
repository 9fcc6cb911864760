#pragma once
// How the providers talk HTTP: the program's one client, with the limits of a model stream
// (answers may stream for minutes, so only the wait for the next byte is bounded), and the
// two request shapes they send.

#include <chrono>
#include <string>

#include "net/http_client.hpp"

namespace mirevast::ai {

// 10 s to connect, no whole-request limit, at most 60 s between two bytes.
inline constexpr net::HttpTimeouts kProviderTimeouts{std::chrono::seconds(10), std::nullopt,
                                                     std::chrono::seconds(60)};

// A client of its own for one provider.
inline net::HttpClient new_provider_http_client(net::HttpTimeouts timeouts = kProviderTimeouts) {
  return net::HttpClient(timeouts);
}

net::HttpRequest provider_get(std::string url, net::HttpHeaders headers = {});

// The body is JSON and says so.
net::HttpRequest provider_json_post(std::string url, net::HttpHeaders headers, std::string body);

}  // namespace mirevast::ai
