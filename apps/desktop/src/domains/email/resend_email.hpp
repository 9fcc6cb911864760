#pragma once
// The test e-mail sent directly through the e-mail service's API (its base address followed by
// "/emails") under the user's own key, when the cloud is switched off: a fixed subject and text
// from the sender to the one recipient. The key leaves this machine only over https, or plain
// http to this machine.

#include <expected>
#include <string_view>

#include "domains/email/email_cloud.hpp"
#include "domains/email/email_error.hpp"
#include "net/http_client.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::email {

inline constexpr std::string_view kTestSubject = "Mirevast — Test-E-Mail";
inline constexpr std::string_view kTestText =
    "Diese E-Mail bestätigt, dass Resend korrekt mit Mirevast verbunden ist.";

// Under the key stored as the secret "resend"; the key is wiped once the exchange has ended.
std::expected<void, EmailError> send_direct_test_email(
    platform::SecretStore& store, std::string_view base_url, const TestEmail& email,
    const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::email
