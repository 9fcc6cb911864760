#pragma once
// The floor of a figure against the loopback hosted backend: one request that reads one row of
// the table the figure reads, so that what a figure costs beyond its requests shows beside it.

#include <string>
#include <string_view>

#include "cloud/hosted_request.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::bench {

inline bool read_one_hosted_row(const cloud::CloudSettings& settings, std::string_view token,
                                std::string_view table) {
  cloud::HostedRequest request;
  request.path = "/rest/v1/" + std::string(table) + "?select=id&limit=1";
  request.access_token.emplace(token);
  const auto answer = cloud::send_hosted(settings, request);
  return answer && answer->status == 200;
}

}  // namespace mirevast::bench
