#include "domains/social/meta_client.hpp"

#include <optional>
#include <vector>

#include "base/percent_encode.hpp"
#include "domains/social/social_request.hpp"

namespace mirevast::social {

namespace {

using base::percent_encode_component;

constexpr std::string_view kVersion = "/v19.0/";
constexpr std::string_view kNoLinkedAccount =
    "Kein verknüpftes Instagram-Business-Konto gefunden. Die Facebook-Seite muss im Meta "
    "Business Suite mit einem Instagram-Business- oder Creator-Konto verknüpft sein.";

net::HttpRequest authorized_get(std::string url, const platform::SecretText& token) {
  net::HttpRequest request;
  request.url = std::move(url);
  request.secret_headers.push_back({"Authorization", "Bearer " + std::string(token.view())});
  return request;
}

struct PageList {
  std::vector<std::string> ids;
  std::optional<std::string> next;  // the following page's address, when Meta gives one
};

// Another page is asked for only on the Graph host itself, which the token is meant for.
std::optional<std::string> next_page(const Json& envelope, std::string_view graph_base) {
  const auto paging = envelope.find("paging");
  if (paging == envelope.end() || !paging->is_object()) {
    return std::nullopt;
  }
  const auto next = paging->find("next");
  if (next == paging->end() || !next->is_string()) {
    return std::nullopt;
  }
  const std::string address = next->get<std::string>();
  if (!address.starts_with(std::string(graph_base) + "/")) {
    return std::nullopt;
  }
  return address;
}

SocialResult<PageList> list_facebook_pages(std::string url, std::string_view graph_base,
                                           const platform::SecretText& token) {
  net::HttpRequest request = authorized_get(std::move(url), token);
  MIREVAST_TRY(const Json envelope,
               send_social_request(request, "Facebook-Seiten konnten nicht geladen werden"));
  const auto data = envelope.find("data");
  if (data == envelope.end() || !data->is_array()) {
    return std::unexpected(unreadable_answer());
  }
  PageList list;
  for (const Json& entry : *data) {
    if (!entry.is_object()) {
      return std::unexpected(unreadable_answer());
    }
    MIREVAST_TRY(auto id, required_text_member(entry, "id"));
    list.ids.push_back(std::move(id));
  }
  list.next = next_page(envelope, graph_base);
  return list;
}

// The page's linked Instagram account id, if it has one.
SocialResult<std::optional<std::string>> fetch_page_detail(std::string_view graph_base,
                                                           const platform::SecretText& token,
                                                           std::string_view page_id) {
  net::HttpRequest request =
      authorized_get(std::string(graph_base) + std::string(kVersion) +
                         percent_encode_component(page_id) + "?fields=instagram_business_account",
                     token);
  MIREVAST_TRY(const Json detail,
               send_social_request(request, "Seiten-Details konnten nicht geladen werden"));
  MIREVAST_TRY(const Json* account, optional_object_member(detail, "instagram_business_account"));
  if (account == nullptr) {
    return std::nullopt;
  }
  return required_text_member(*account, "id");
}

SocialResult<SocialAccountView> instagram_view(const Json& profile) {
  SocialAccountView view;
  MIREVAST_TRY(view.account_id, required_text_member(profile, "id"));
  MIREVAST_TRY(const std::string username, required_text_member(profile, "username"));
  view.username = username;
  MIREVAST_TRY(view.display_name, optional_text_member(profile, "name"));
  MIREVAST_TRY(view.avatar_url, optional_text_member(profile, "profile_picture_url"));
  MIREVAST_TRY(view.follower_count, optional_count_member(profile, "followers_count"));
  MIREVAST_TRY(view.media_count, optional_count_member(profile, "media_count"));
  return view;
}

}  // namespace

std::string meta_authorize_url(std::string_view web_base, std::string_view app_id,
                               std::string_view redirect_uri, std::string_view state) {
  return std::string(web_base) + std::string(kVersion) +
         "dialog/oauth?client_id=" + percent_encode_component(app_id) +
         "&redirect_uri=" + percent_encode_component(redirect_uri) +
         "&state=" + percent_encode_component(state) + "&scope=" +
         percent_encode_component(
             "pages_show_list,instagram_basic,instagram_manage_insights,business_management");
}

SocialResult<platform::SecretText> exchange_meta_code(std::string_view graph_base,
                                                      std::string_view app_id,
                                                      const platform::SecretText& app_secret,
                                                      std::string_view redirect_uri,
                                                      std::string_view code) {
  net::HttpRequest request;
  request.url = std::string(graph_base) + std::string(kVersion) +
                "oauth/access_token?client_id=" + percent_encode_component(app_id) +
                "&redirect_uri=" + percent_encode_component(redirect_uri) +
                "&code=" + percent_encode_component(code);
  request.secret_query.push_back({"client_secret", std::string(app_secret.view())});
  return take_access_token(send_social_request(request, "Token-Austausch mit Meta fehlgeschlagen"));
}

SocialResult<SocialAccountView> fetch_instagram_profile(std::string_view graph_base,
                                                        const platform::SecretText& token,
                                                        std::string_view instagram_id) {
  net::HttpRequest request = authorized_get(std::string(graph_base) + std::string(kVersion) +
                                                percent_encode_component(instagram_id) +
                                                "?fields=id,username,name,profile_picture_url,"
                                                "followers_count,media_count",
                                            token);
  MIREVAST_TRY(const Json profile,
               send_social_request(request, "Instagram-Profil konnte nicht geladen werden"));
  return instagram_view(profile);
}

SocialResult<SocialAccountView> find_instagram_account(std::string_view graph_base,
                                                       const platform::SecretText& token) {
  std::optional<std::string> url = std::string(graph_base) + std::string(kVersion) + "me/accounts";
  for (int page = 0; page < kMostPageListPages && url; ++page) {
    MIREVAST_TRY(const PageList list, list_facebook_pages(std::move(*url), graph_base, token));
    for (const std::string& id : list.ids) {
      MIREVAST_TRY(const auto instagram_id, fetch_page_detail(graph_base, token, id));
      if (instagram_id) {
        return fetch_instagram_profile(graph_base, token, *instagram_id);
      }
    }
    url = list.next;
  }
  return std::unexpected(api_error(0, std::string(kNoLinkedAccount)));
}

}  // namespace mirevast::social
