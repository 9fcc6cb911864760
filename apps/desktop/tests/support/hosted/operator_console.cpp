/*
 * Plays an administration console that stores nothing: members are computed from their number
 * whenever they are needed, so list, search and detail agree without a table. Each call goes to
 * Console::answer, which checks the caller, cuts the action out of the path and picks the reply.
 * No action changes anything, so later calls see the same members.
 */
#include "support/hosted/operator_console.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

namespace {

// Must agree with the name registered in serve_operator_console, as answer cuts off this many
// characters without comparing them.
constexpr std::string_view kConsolePrefix = "/functions/v1/mirevast-admin/";

// The same number gives the same member each time. Number 7 has a userId ending in 000000000007
// and is registered on 2025-01-08; the remainder by 28 keeps the day between 1 and 28, so number
// 28 falls on the 1st.
Json member(std::int64_t number) {
  const std::string email = fmt::format("member{:02}@example.test", number);
  return Json{{"userId", fmt::format("00000000-0000-4000-8000-{:012}", number)},
              {"email", email},
              {"displayName", fmt::format("Mitglied {:02}", number)},
              {"organizationName", fmt::format("Firma {:02}", number)},
              {"orgRole", "owner"},
              {"accountStatus", "active"},
              {"connectionCount", 0},
              {"hasShopify", false},
              {"lastSignInAt", nullptr},
              {"registeredAt", fmt::format("2025-01-{:02}T09:00:00Z", 1 + number % 28)},
              {"emailConfirmed", true},
              {"bannedUntil", nullptr}};
}

// The key is looked for before it is read, because operator[] on a const Json is undefined for a
// missing key. A text such as "10" or a fraction counts as not given.
std::int64_t integer_of(const Json& body, const char* name, std::int64_t fallback) {
  if (body.is_object() && body.contains(name) && body[name].is_number_integer()) {
    return body[name].get<std::int64_t>();
  }
  return fallback;
}

// Empty stands for not given: members then filters nothing, and detail finds nobody.
std::string text_of(const Json& body, const char* name) {
  if (body.is_object() && body.contains(name) && body[name].is_string()) {
    return body[name].get<std::string>();
  }
  return {};
}

class Console {
 public:
  explicit Console(OperatorConsole console) : console_(std::move(console)) {}

  HostedReply answer(const HostedCall& call) const {
    // The user is tested before its e-mail is read, so a call without one is refused too. The
    // comparison is exact, and an empty operator list refuses everyone.
    if (!call.user || std::ranges::find(console_.operator_emails, call.user->email) ==
                          console_.operator_emails.end()) {
      return {403, Json{{"reason", "forbidden"}}.dump()};
    }
    // The min keeps substr from throwing on a path shorter than the prefix; the action is then
    // empty and reaches the last reply.
    const std::string action =
        call.request.path.substr(std::min(call.request.path.size(), kConsolePrefix.size()));
    if (action == "overview") {
      return {200, overview().dump()};
    }
    if (action == "members") {
      return {200, members(call.body).dump()};
    }
    if (action == "member") {
      return detail(text_of(call.body, "userId"));
    }
    if (action == "audit") {
      return {200, Json{{"entries", Json::array()}, {"total", 0}}.dump()};
    }
    if (action == "emergency-disconnect") {
      return {200, Json{{"connectionsDisconnected", 0}}.dump()};
    }
    return {200, Json{{"action", action}}.dump()};
  }

 private:
  Json overview() const {
    return Json{{"overview",
                 {{"totalMembers", console_.members},
                  {"activeMembers", console_.members},
                  {"suspendedMembers", 0},
                  {"disconnectedMembers", 0},
                  {"newMembers30d", 0},
                  {"shopifyConnections", 0},
                  {"degradedConnections", 0}}},
                {"adminEmails", console_.operator_emails}};
  }

  // The members whose e-mail holds the search text, newest number first, one page of them.
  Json members(const Json& body) const {
    const std::string search = text_of(body, "search");
    std::vector<Json> matching;
    for (std::int64_t number = console_.members; number >= 1; --number) {
      Json row = member(number);
      if (search.empty() || row["email"].get<std::string>().find(search) != std::string::npos) {
        matching.push_back(std::move(row));
      }
    }
    const auto total = static_cast<std::int64_t>(matching.size());
    // Of 30 members without a search, offset 25 and limit 25 give indexes 25 to 29, which are the
    // members 5 down to 1. An offset past the end or a negative limit gives an empty page, while
    // total still counts all matches.
    const std::int64_t offset = std::clamp<std::int64_t>(integer_of(body, "offset", 0), 0, total);
    const std::int64_t limit = std::max<std::int64_t>(0, integer_of(body, "limit", 25));
    Json page = Json::array();
    for (std::int64_t i = offset; i < std::min(total, offset + limit); ++i) {
      page.push_back(matching[static_cast<std::size_t>(i)]);
    }
    return Json{{"members", std::move(page)}, {"total", total}};
  }

  HostedReply detail(const std::string& user_id) const {
    // Goes through the generated members instead of parsing the number out of the id, so an id of
    // any form is accepted and an unknown one ends in the 404.
    for (std::int64_t number = 1; number <= console_.members; ++number) {
      Json row = member(number);
      if (row["userId"] == user_id) {
        return {200,
                Json{{"member", std::move(row)},
                     {"connections", Json::array()},
                     {"accountState", {{"reasonCode", nullptr}, {"sessionsRevokedAt", nullptr}}}}
                    .dump()};
      }
    }
    return {404, Json{{"reason", "member_not_found"}}.dump()};
  }

  OperatorConsole console_;
};

}  // namespace

void serve_operator_console(HostedBackend& backend, OperatorConsole console) {
  // The handler shares ownership, so the console lives on after this function returns. It is
  // const, so calls need no lock.
  auto served = std::make_shared<const Console>(std::move(console));
  backend.on_function("mirevast-admin",
                      [served](const HostedCall& call) { return served->answer(call); });
}

}  // namespace mirevast::testing
