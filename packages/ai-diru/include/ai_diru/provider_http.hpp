#pragma once
// How the providers talk HTTP: the program's one client, with the limits of a model stream
// (answers may stream for minutes: the wait for the next byte is bounded, and so is the whole
// answer, since a server trickling a byte now and then never meets the idle limit), and the
// two request shapes they send.

#include <chrono>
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

// A model list, at most net::kModelListLimit.
net::HttpRequest provider_get(std::string url, net::HttpHeaders headers = {});

// The body is JSON and says so; the answer is a stream of at most net::kAnswerStreamLimit.
net::HttpRequest provider_json_post(std::string url, net::HttpHeaders headers, std::string body);

}  // namespace mirevast::ai
