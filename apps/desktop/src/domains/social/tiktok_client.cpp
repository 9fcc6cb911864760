/*
 * Builds the sign-in address, trades the returned code for an access token and turns the profile
 * answer into an account view. The calls follow the sign-in: the authorize address yields a code,
 * exchange_tiktok_code turns it into a token, and fetch_tiktok_profile sends that token as a
 * bearer header. Judging the profile answer is kept apart from fetching it, so read_tiktok_profile
 * works on a JSON value without any network. No state is held between calls, and each failure
 * comes back as the SocialResult's error.
 */
#include "domains/social/tiktok_client.hpp"

#include "base/percent_encode.hpp"
#include "domains/social/social_request.hpp"
#include "logging/log_redaction.hpp"

namespace mirevast::social {

namespace {

using base::percent_encode_component;

// Serves both as the context of a failed request and as the start of the message for an error code
// inside an answered one.
constexpr std::string_view kProfileContext = "TikTok-Profil konnte nicht geladen werden";

// A member that must be an object when present; null is as unreadable as a wrong type.
SocialResult<const Json*> object_not_null(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  // Absence is a null pointer and no error, so callers must test the pointer before they use it.
  if (found == object.end()) {
    return nullptr;
  }
  if (!found->is_object()) {
    return std::unexpected(unreadable_answer());
  }
  // Points into the caller's JSON, which must stay alive and unchanged while the pointer is used.
  return &*found;
}

// A missing object and a missing key both give the empty text, so an answer without "error" reads
// like one with an empty code.
SocialResult<std::string> text_not_null(const Json* object, std::string_view key) {
  if (object == nullptr || !object->contains(key)) {
    return std::string();
  }
  return required_text_member(*object, key);
}

SocialResult<SocialAccountView> tiktok_view(const Json& user) {
  // Just the open id is required; the first member that fails its check ends the reading with that
  // error.
  SocialAccountView view;
  MIREVAST_TRY(view.account_id, required_text_member(user, "open_id"));
  MIREVAST_TRY(view.avatar_url, optional_text_member(user, "avatar_url"));
  MIREVAST_TRY(view.display_name, optional_text_member(user, "display_name"));
  MIREVAST_TRY(view.follower_count, optional_count_member(user, "follower_count"));
  MIREVAST_TRY(view.likes_count, optional_count_member(user, "likes_count"));
  return view;
}

}  // namespace

std::string tiktok_authorize_url(std::string_view web_base, std::string_view client_key,
                                 std::string_view redirect_uri, std::string_view state) {
  return std::string(web_base) +
         "/v2/auth/authorize/?client_key=" + percent_encode_component(client_key) +
         "&redirect_uri=" + percent_encode_component(redirect_uri) +
         "&state=" + percent_encode_component(state) +
         "&scope=" + percent_encode_component("user.info.basic");
}

std::string tiktok_token_form(std::string_view client_key, std::string_view client_secret,
                              std::string_view code, std::string_view redirect_uri) {
  // Each value is encoded by itself, so an "&" or "=" inside a secret or code cannot split the
  // form into other fields.
  return "client_key=" + percent_encode_component(client_key) +
         "&client_secret=" + percent_encode_component(client_secret) +
         "&code=" + percent_encode_component(code) + "&grant_type=authorization_code" +
         "&redirect_uri=" + percent_encode_component(redirect_uri);
}

SocialResult<platform::SecretText> exchange_tiktok_code(std::string_view api_base,
                                                        std::string_view client_key,
                                                        const platform::SecretText& client_secret,
                                                        std::string_view redirect_uri,
                                                        std::string_view code) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = std::string(api_base) + "/v2/oauth/token/";
  request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  // The form holds the client secret, hence secret_body and not the address or an ordinary header.
  request.secret_body = tiktok_token_form(client_key, client_secret.view(), code, redirect_uri);
  auto answer = send_social_request(request, "Token-Austausch mit TikTok fehlgeschlagen");
  // The open id, unused, must still be a text when it is there.
  if (answer) {
    MIREVAST_TRY(optional_text_member(*answer, "open_id"));
  }
  // A failed request skips the check above and is passed on as it is, so take_access_token has to
  // receive failures as well as answers.
  return take_access_token(std::move(answer));
}

SocialResult<SocialAccountView> read_tiktok_profile(const Json& envelope) {
  MIREVAST_TRY(const Json* data, object_not_null(envelope, "data"));
  MIREVAST_TRY(const Json* error, object_not_null(envelope, "error"));
  MIREVAST_TRY(const std::string code, text_not_null(error, "code"));
  MIREVAST_TRY(const std::string message, text_not_null(error, "message"));
  const Json* user = nullptr;
  if (data != nullptr) {
    MIREVAST_TRY(user, optional_object_member(*data, "user"));
  }
  // The user is read before the error code is judged, so a malformed user is reported as such even
  // when TikTok also sent an error code.
  std::optional<SocialAccountView> view;
  if (user != nullptr) {
    MIREVAST_TRY(view, tiktok_view(*user));
  }
  // With {"error":{"code":"denied","message":"x"}} there is no user and the code is neither empty
  // nor "ok", so this error wins over the missing-profile one below. Code and message come from
  // outside and go through logging::outside_text before they enter the text.
  if (!code.empty() && code != "ok") {
    return std::unexpected(api_error(200, std::string(kProfileContext) + " (" +
                                              logging::outside_text(code) +
                                              "): " + logging::outside_text(message)));
  }
  if (!view) {
    return std::unexpected(api_error(200, "TikTok hat kein Nutzerprofil zurückgegeben."));
  }
  return std::move(*view);
}

SocialResult<SocialAccountView> fetch_tiktok_profile(std::string_view api_base,
                                                     const platform::SecretText& token) {
  net::HttpRequest request;
  request.url = std::string(api_base) +
                "/v2/user/info/?fields=open_id,union_id,avatar_url,display_name,follower_count,"
                "likes_count";
  request.secret_headers.push_back({"Authorization", "Bearer " + std::string(token.view())});
  MIREVAST_TRY(const Json envelope, send_social_request(request, kProfileContext));
  return read_tiktok_profile(envelope);
}

}  // namespace mirevast::social
