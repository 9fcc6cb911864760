/*
 * Sends the four requests of the shop sign-in to the hosted functions. The three that carry data
 * go through post_json, the status query goes straight to send_to_functions. A request that fails
 * becomes a CloudAccountError there, while an answer is passed on without being judged.
 */
#include "domains/shop_sign_in/shop_sign_in_cloud.hpp"

#include "cloud/auth_client.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::shop_sign_in {

namespace {

ShopAnswer send_to_functions(const cloud::CloudSettings& settings,
                             const cloud::HostedRequest& request) {
  auto answer =
      cloud::send_hosted_to(settings.functions_base_url, settings.supabase_anon_key, request);
  if (!answer) {
    return std::unexpected(cloud_account::request_failure(answer.error()));
  }
  return std::move(*answer);
}

// The body holds a password or a one-time ticket: it is wiped once sent.
ShopAnswer post_json(const cloud::CloudSettings& settings, std::string_view path,
                     const Json& body) {
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = std::string(path);
  // The replace handler writes invalid UTF-8 as a replacement character where the default would
  // throw, so odd bytes in a password do not stop the request.
  request.json_body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The answer is held in a variable so that the wipe can follow the send, whether it succeeded or
  // failed.
  auto answer = send_to_functions(settings, request);
  platform::wipe_string(*request.json_body);
  return answer;
}

}  // namespace

ShopAnswer request_auth_start(const cloud::CloudSettings& settings, std::string_view state) {
  return post_json(settings, "/shopify-customer-auth-start", Json{{"state", state}});
}

ShopAnswer request_password_login(const cloud::CloudSettings& settings, std::string_view email,
                                  std::string_view password) {
  // The body stays in a local variable because post_json wipes only its serialised text, not the
  // password inside this object.
  Json body = cloud::credentials_body(email, password);
  auto answer = post_json(settings, "/shopify-customer-password-login", body);
  // get_ref reaches the string inside the body and not a copy; it throws if "password" is not a
  // string, so credentials_body must keep storing one.
  platform::wipe_string(body["password"].get_ref<std::string&>());
  return answer;
}

ShopAnswer request_session_exchange(const cloud::CloudSettings& settings, std::string_view ticket) {
  return post_json(settings, "/shopify-customer-session-exchange", Json{{"ticket", ticket}});
}

ShopAnswer fetch_shopify_auth_status(const cloud::CloudSettings& settings) {
  // The method and body keep the request's defaults, as there is nothing to send along.
  cloud::HostedRequest request;
  request.path = "/shopify-customer-auth-status";
  return send_to_functions(settings, request);
}

}  // namespace mirevast::shop_sign_in
