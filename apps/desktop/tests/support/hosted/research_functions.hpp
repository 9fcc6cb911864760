#pragma once
// The hosted research, e-mail and ranking functions of the stand-in:
//
//   research                  {"query"}: three results about the query
//   send-email                {"from", "to"} as texts: {"ok": true, "id"}; anything else 400
//   mirevast-ranking/summary  the board's figures
//   mirevast-ranking/board    a page of the generated board, filtered by "country" and
//                             "search" (a part of the alias, any case), cut by offset and limit
//   mirevast-ranking/me       the signed-in user's placement, as last saved
//   mirevast-ranking/save-profile  alias, country and visibility saved; answers "me"
//
// Each answer can be replaced by a scripted one (status and body) per path; the backend's
// request log shows what arrived.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

struct RankingStandIn {
  std::int64_t accounts = 60;  // generated entries; "listed" ones only, the user not among them
  std::int32_t own_level = 3;
  double own_progress = 0.4;
};

class ResearchFunctions {
 public:
  // Registers the three functions; they hold the answer's state as long as the backend runs.
  static std::shared_ptr<ResearchFunctions> serve(HostedBackend& backend,
                                                  RankingStandIn ranking = {});
  explicit ResearchFunctions(RankingStandIn ranking) : ranking_(ranking) {}

  // From now on the function at `path` ("research", "mirevast-ranking/me", …) answers this.
  void script(const std::string& path, int status, std::string body);
  void clear_scripts();

 private:
  HostedReply answer(const HostedCall& call, const std::string& path);
  HostedReply ranking_answer(const std::string& action, const Json& body);
  Json board_page(const Json& body) const;
  Json me() const;

  std::mutex mutex_;
  std::map<std::string, HostedReply> scripts_;
  RankingStandIn ranking_;
  std::optional<std::string> alias_;
  std::optional<std::string> country_;
  std::string visibility_ = "anonymous";
};

}  // namespace mirevast::testing
