#pragma once
// A loopback stand-in for the Meta Graph API with its sign-in dialog and for TikTok's open API
// with its authorize page, on one server, so the program's one platform base reaches both.
//
// The sign-in pages answer 302 to the redirect address they were given, with a code (or the
// error the test asked for) and the state as sent. A code is good once, and only with the app's
// id, secret and redirect address of the page that issued it; a wrong one answers 400 with the
// body "invalid code". The Graph routes answer the pages and profiles the test set up, each
// only for the token that was issued. A test may replace any route's answer (status, body,
// headers) to play a platform that fails, and reads every request in order.

#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/hosted/request_log.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::testing {

struct PlatformApp {
  std::string id;      // Meta's app id, TikTok's client key
  std::string secret;  // exactly as the exchange must send it
};

struct ScriptedAnswer {
  int status = 200;
  std::string body;
  httplib::Headers headers = {};
};

class SocialPlatformsDouble {
 public:
  SocialPlatformsDouble(PlatformApp meta, PlatformApp tiktok);

  std::string base_url() const { return server_.url(""); }

  // The Graph's pages of the user, in order: each page id with its linked Instagram account
  // id, or none; served on one page of "/me/accounts" unless `page_size` splits them.
  void set_pages(std::vector<std::pair<std::string, std::optional<std::string>>> pages,
                 std::size_t page_size = 0);
  // The profile members answered for an Instagram account id, or for the TikTok user.
  void set_instagram_profile(const std::string& id, Json profile);
  void set_tiktok_envelope(Json envelope);
  // The redirect of the next sign-in page carries this error instead of a code.
  void refuse_next_sign_in(const std::string& error);
  // The next sign-in page answers this state instead of the one it was given.
  void forge_next_state(const std::string& state);
  // Answers for a path (without query) in place of the double's own, until cleared.
  void script(const std::string& path, ScriptedAnswer answer);
  void clear_scripts();

  std::vector<LoggedRequest> requests() const { return log_.entries(); }
  // The requests to one path, in order.
  std::vector<LoggedRequest> requests_to(const std::string& path) const;
  // The access tokens issued so far.
  std::vector<std::string> issued_tokens() const;

 private:
  struct Grant {
    std::string platform;
    std::string client_id;
    std::string redirect_uri;
  };

  void add_routes(httplib::Server& server);
  bool answer_scripted(const httplib::Request& request, httplib::Response& response);
  void sign_in_page(const std::string& platform, const std::string& id_key,
                    const httplib::Request& request, httplib::Response& response);
  void exchange(const std::string& platform, const std::string& client_id,
                const std::string& secret, const std::string& redirect_uri, const std::string& code,
                httplib::Response& response);
  bool token_ok(const httplib::Request& request) const;
  void graph_get(const httplib::Request& request, httplib::Response& response);

  PlatformApp meta_;
  PlatformApp tiktok_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::optional<std::string>>> pages_;
  std::size_t page_size_ = 0;
  std::map<std::string, Json> profiles_;
  Json tiktok_envelope_;
  std::optional<std::string> refusal_;
  std::optional<std::string> forged_state_;
  std::map<std::string, ScriptedAnswer> scripts_;
  std::map<std::string, Grant> codes_;
  std::vector<std::string> tokens_;
  int issued_ = 0;
  RequestLog log_;
  LocalHttpServer server_;  // last, since it serves from everything above
};

}  // namespace mirevast::testing
