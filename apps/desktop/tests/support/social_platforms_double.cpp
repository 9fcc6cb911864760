/*
 * Plays the sign-in and profile APIs of two platforms on a local HTTP server. A request first
 * meets the scripted answers and only then the routes: the sign-in page issues a code, the
 * exchange trades it for a token, and the token opens the profile routes. The setters and the
 * request handlers share their state under mutex_, while requests go to log_ separately.
 */
#include "support/social_platforms_double.hpp"

namespace mirevast::testing {

namespace {

void answer_platform_json(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

// A missing parameter reads as an empty string, so the callers treat it like one sent empty.
std::string param(const httplib::Request& request, const std::string& key) {
  return request.has_param(key) ? request.get_param_value(key) : std::string();
}

}  // namespace

SocialPlatformsDouble::SocialPlatformsDouble(PlatformApp meta, PlatformApp tiktok)
    : meta_(std::move(meta)),
      tiktok_(std::move(tiktok)),
      server_([this](httplib::Server& server) { add_routes(server); }) {}

// Each pair is a page's id and the id of its Instagram account, or nothing for a page without one.
// A page_size of 0 serves the whole list in one answer.
void SocialPlatformsDouble::set_pages(
    std::vector<std::pair<std::string, std::optional<std::string>>> pages, std::size_t page_size) {
  const std::lock_guard lock(mutex_);
  pages_ = std::move(pages);
  page_size_ = page_size;
}

void SocialPlatformsDouble::set_instagram_profile(const std::string& id, Json profile) {
  const std::lock_guard lock(mutex_);
  profiles_[id] = std::move(profile);
}

void SocialPlatformsDouble::set_tiktok_envelope(Json envelope) {
  const std::lock_guard lock(mutex_);
  tiktok_envelope_ = std::move(envelope);
}

// Holds for one sign-in only; a second call before that replaces the first error.
void SocialPlatformsDouble::refuse_next_sign_in(const std::string& error) {
  const std::lock_guard lock(mutex_);
  refusal_ = error;
}

void SocialPlatformsDouble::forge_next_state(const std::string& state) {
  const std::lock_guard lock(mutex_);
  forged_state_ = state;
}

// Matches the path without its query, whatever the method. The answer repeats until it is replaced
// or clear_scripts() runs.
void SocialPlatformsDouble::script(const std::string& path, ScriptedAnswer answer) {
  const std::lock_guard lock(mutex_);
  scripts_[path] = std::move(answer);
}

void SocialPlatformsDouble::clear_scripts() {
  const std::lock_guard lock(mutex_);
  scripts_.clear();
}

std::vector<LoggedRequest> SocialPlatformsDouble::requests_to(const std::string& path) const {
  std::vector<LoggedRequest> found;
  for (auto& request : log_.entries()) {
    if (request.path() == path) {
      found.push_back(std::move(request));
    }
  }
  return found;
}

std::vector<std::string> SocialPlatformsDouble::issued_tokens() const {
  const std::lock_guard lock(mutex_);
  return tokens_;
}

// True means the response is complete and no route may run. A script therefore wins over the token
// check too, and a scripted sign-in or exchange neither issues nor uses up a code.
bool SocialPlatformsDouble::answer_scripted(const httplib::Request& request,
                                            httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  const auto found = scripts_.find(request.path);
  if (found == scripts_.end()) {
    return false;
  }
  response.status = found->second.status;
  for (const auto& [name, value] : found->second.headers) {
    response.set_header(name, value);
  }
  response.set_content(found->second.body, "application/json");
  return true;
}

void SocialPlatformsDouble::sign_in_page(const std::string& platform, const std::string& id_key,
                                         const httplib::Request& request,
                                         httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  const std::string redirect = param(request, "redirect_uri");
  std::string query;
  // Taking the refusal also clears it, so the following sign-in succeeds. No code is issued and
  // the counter stays put. A forged state is handled separately below, so one answer can carry
  // both.
  if (refusal_) {
    query = "error=" + *std::exchange(refusal_, std::nullopt);
  } else {
    const std::string code = "C" + std::to_string(++issued_);
    // The client id is stored without a check; a wrong one only shows at the exchange, which
    // compares it, the platform and the redirect address with what is kept here.
    codes_[code] = {platform, param(request, id_key), redirect};
    query = "code=" + code;
  }
  const std::string state =
      forged_state_ ? *std::exchange(forged_state_, std::nullopt) : param(request, "state");
  response.status = 302;
  response.set_header("Location", redirect + "?" + query + "&state=" + state);
}

void SocialPlatformsDouble::exchange(const std::string& platform, const std::string& client_id,
                                     const std::string& secret, const std::string& redirect_uri,
                                     const std::string& code, httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  const PlatformApp& app = platform == "meta" ? meta_ : tiktok_;
  const auto grant = codes_.find(code);
  // Each mismatch gets the same 400 and leaves the code in place, so a later attempt with the
  // right values can still succeed.
  if (grant == codes_.end() || grant->second.platform != platform ||
      grant->second.client_id != client_id || grant->second.redirect_uri != redirect_uri ||
      client_id != app.id || secret != app.secret) {
    response.status = 400;
    response.set_content("invalid code", "text/plain");
    return;
  }
  // Removing the code makes a second exchange of it fail. Token numbers run across both platforms:
  // after "meta-token-1" the next may be "tiktok-token-2".
  codes_.erase(grant);
  const std::string token = platform + "-token-" + std::to_string(tokens_.size() + 1);
  tokens_.push_back(token);
  answer_platform_json(response, 200,
                       {{"access_token", token}, {"open_id", "OPEN1"}, {"extra", 1}});
}

// Compares the whole header with each issued token, whichever platform it was issued for; before
// the first exchange nothing matches. It takes mutex_ itself, which is why its callers run it
// before taking their own lock.
bool SocialPlatformsDouble::token_ok(const httplib::Request& request) const {
  const std::lock_guard lock(mutex_);
  const std::string header = request.get_header_value("Authorization");
  for (const std::string& token : tokens_) {
    if (header == "Bearer " + token) {
      return true;
    }
  }
  return false;
}

void SocialPlatformsDouble::graph_get(const httplib::Request& request,
                                      httplib::Response& response) {
  if (!token_ok(request)) {
    response.status = 401;
    response.set_content("invalid token", "text/plain");
    return;
  }
  const std::lock_guard lock(mutex_);
  // The route's pattern guarantees the prefix, so "/v19.0/me/accounts" leaves "me/accounts".
  const std::string id = request.path.substr(std::string("/v19.0/").size());
  if (id == "me/accounts") {
    const std::size_t size = page_size_ == 0 ? pages_.size() : page_size_;
    // The cursor is simply the index of the first entry to serve. With 5 pages and a size of 2,
    // the answers start at 0, 2 and 4; the last has no "paging", as 4 + 2 is past the end, and
    // that tells a client to stop.
    const std::size_t from = request.has_param("after") ? std::stoul(param(request, "after")) : 0;
    Json data = Json::array();
    for (std::size_t i = from; i < pages_.size() && i < from + size; ++i) {
      data.push_back({{"id", pages_[i].first}, {"name", "Seite " + pages_[i].first}});
    }
    Json body{{"data", data}};
    if (from + size < pages_.size()) {
      body["paging"] = {
          {"next", server_.url("/v19.0/me/accounts?after=" + std::to_string(from + size))}};
    }
    answer_platform_json(response, 200, body);
    return;
  }
  // Pages are searched before profiles, so an id set as both answers as a page. A page without an
  // account answers with its id alone, not with an error.
  for (const auto& [page, instagram] : pages_) {
    if (page == id) {
      answer_platform_json(
          response, 200,
          instagram ? Json{{"instagram_business_account", {{"id", *instagram}}}, {"id", page}}
                    : Json{{"id", page}});
      return;
    }
  }
  const auto profile = profiles_.find(id);
  if (profile == profiles_.end()) {
    response.status = 404;
    response.set_content("unknown object", "text/plain");
    return;
  }
  answer_platform_json(response, 200, profile->second);
}

void SocialPlatformsDouble::add_routes(httplib::Server& server) {
  // A POST body is read only after routing, so the token route logs its own request.
  server.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        const bool handled = answer_scripted(request, response);
        // A scripted POST is recorded here because its route will not run; any other POST is left
        // to its route, so neither is logged twice.
        if (handled || request.method != "POST") {
          log_.record(request);
        }
        return handled ? httplib::Server::HandlerResponse::Handled
                       : httplib::Server::HandlerResponse::Unhandled;
      });
  server.Get("/v19.0/dialog/oauth", [this](const auto& request, auto& response) {
    sign_in_page("meta", "client_id", request, response);
  });
  server.Get("/v2/auth/authorize/", [this](const auto& request, auto& response) {
    sign_in_page("tiktok", "client_key", request, response);
  });
  server.Get("/v19.0/oauth/access_token", [this](const auto& request, auto& response) {
    exchange("meta", param(request, "client_id"), param(request, "client_secret"),
             param(request, "redirect_uri"), param(request, "code"), response);
  });
  // httplib puts the fields of a URL-encoded form body among the parameters, so param() reads them
  // just as it reads the query of the GET exchange above.
  server.Post("/v2/oauth/token/", [this](const auto& request, auto& response) {
    log_.record(request);
    exchange("tiktok", param(request, "client_key"), param(request, "client_secret"),
             param(request, "redirect_uri"), param(request, "code"), response);
  });
  server.Get("/v2/user/info/", [this](const auto& request, auto& response) {
    if (!token_ok(request)) {
      response.status = 401;
      response.set_content("invalid token", "text/plain");
      return;
    }
    const std::lock_guard lock(mutex_);
    answer_platform_json(response, 200, tiktok_envelope_);
  });
  // Must stay last: httplib takes the first GET route that matches, and this pattern also covers
  // the dialog and access_token paths, which would then ask for a token before one can exist.
  server.Get(R"(/v19\.0/.+)",
             [this](const auto& request, auto& response) { graph_get(request, response); });
}

}  // namespace mirevast::testing
