#pragma once
// The hosted ranking function (the functions address followed by "/mirevast-ranking/" and the
// action): one POST per call, its body compact with the keys in ascending order and every key
// present (an absent value as null), its reply read as the action's record. Only status 200 is
// a success; the status of a refusal chooses the error, its "error" text (or the whole body)
// the detail.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/ranking/ranking_error.hpp"
#include "domains/ranking/ranking_records.hpp"
#include "net/http_client.hpp"

namespace mirevast::ranking {

struct BoardQuery {
  std::string period;
  std::optional<std::string> country;
  std::optional<std::string> search;
  std::int64_t limit = 0;
  std::int64_t offset = 0;
};

struct ProfileChange {
  std::optional<std::string> alias;
  std::optional<std::string> country_code;
  std::optional<std::string> visibility;
};

// The bodies as they are sent.
std::string board_body(const BoardQuery& query);
std::string me_body(std::string_view period);
std::string profile_body(const ProfileChange& change);

std::expected<RankingSummary, RankingError> fetch_ranking_summary(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const net::HttpClient& client = net::general_http_client());
std::expected<RankingBoard, RankingError> fetch_ranking_board(
    const cloud::CloudSettings& settings, std::string_view access_token, const BoardQuery& query,
    const net::HttpClient& client = net::general_http_client());
std::expected<RankingMe, RankingError> fetch_ranking_me(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view period,
    const net::HttpClient& client = net::general_http_client());
std::expected<RankingMe, RankingError> save_ranking_profile(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const ProfileChange& change, const net::HttpClient& client = net::general_http_client());

// The error of a reply whose status is not 200.
RankingError read_ranking_error_body(std::uint16_t status, std::string_view body);

}  // namespace mirevast::ranking
