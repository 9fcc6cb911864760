#pragma once
// The test e-mail through the hosted e-mail function (the functions address followed by
// "/send-email"), which is given only the two addresses. Only status 200 counts as sent, and a
// 200 whose body reports a failure ("ok": false, or an "error" text) does not.

#include <expected>
#include <string>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/email/email_error.hpp"
#include "net/http_client.hpp"

namespace mirevast::email {

struct TestEmail {
  std::string from;
  std::string to;
};

std::expected<void, EmailError> send_hosted_test_email(
    const cloud::CloudSettings& settings, std::string_view access_token, const TestEmail& email,
    const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::email
