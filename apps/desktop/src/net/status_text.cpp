/*
 * Joins a status with its phrase from a small table, as in "404 Not Found". The table lists only
 * 4xx and 5xx codes, so 200 comes back as the bare "200".
 */
#include "net/status_text.hpp"

#include <fmt/core.h>

#include <string_view>
#include <utility>

namespace mirevast::net {

namespace {

// HTTP/2 carries no reason phrase, so the standard ones are kept here.
constexpr std::pair<std::uint16_t, std::string_view> kPhrases[] = {
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {413, "Payload Too Large"},
    {415, "Unsupported Media Type"},
    {422, "Unprocessable Entity"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
};

}  // namespace

std::string http_status_text(std::uint16_t status) {
  // A linear search, so the rows need no order; of two rows with the same code the first would
  // win.
  for (const auto& [code, phrase] : kPhrases) {
    if (code == status) {
      return fmt::format("{} {}", status, phrase);
    }
  }
  return fmt::format("{}", status);
}

}  // namespace mirevast::net
