#include "domains/cloud_account/shop_session_revoke.hpp"

#include "cloud/hosted_request.hpp"

namespace mirevast::cloud_account {

void revoke_shop_session(const cloud::CloudSettings& settings, std::string_view access_token) {
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/shopify-customer-session-revoke";
  request.access_token.emplace(access_token);
  (void)cloud::send_hosted_to(settings.functions_base_url, settings.supabase_anon_key, request);
}

}  // namespace mirevast::cloud_account
