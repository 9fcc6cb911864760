// What the user reads when the authentication service refuses a new account: the error body as
// the service sends it, through its reader and the refusal rules, to the command's error object.

#include "domains/cloud_account/sign_up_refusal.hpp"

#include <gtest/gtest.h>

#include "commands/command.hpp"
#include "domains/cloud_account/cloud_account_error_commands.hpp"

namespace mirevast::cloud_account {
namespace {

constexpr std::string_view kExists =
    R"({"message":"Für diese E-Mail gibt es bereits ein Konto. Bitte melde dich an oder setze )"
    R"(dein Passwort zurück.","code":"email_already_registered"})";
constexpr std::string_view kFallback = R"({"message":"Registrierung fehlgeschlagen."})";

std::string failure_text(std::string_view body) {
  const auto refusal = sign_up_refusal(cloud::parse_gotrue_error(body), body);
  return commands::Failure(refusal).value.dump();
}

TEST(SignUpRefusal, ReadsTheServicesBodyByTheRules) {
  struct Case {
    std::string_view body;
    std::string_view failure;
  };
  const Case cases[] = {
      {R"({"code":422,"error_code":"weak_password","msg":"Password should be at least 6"})",
       R"({"message":"Das Passwort ist zu kurz oder zu einfach. Bitte wähle ein längeres.",)"
       R"("code":"weak_password"})"},
      {R"({"error_code":"user_already_exists","msg":"User already registered"})", kExists},
      {R"({"error_code":"email_exists","msg":"MIREVAST_ACCOUNT_BLOCKED"})", kExists},
      {R"({"error_code":"email_address_invalid"})",
       R"({"message":"Diese E-Mail-Adresse wird nicht akzeptiert.","code":"invalid_email"})"},
      // The marker counts wherever it stands, and before the rate limit.
      {R"({"error_code":"over_email_send_rate_limit","msg":"x MIREVAST_ACCOUNT_BLOCKED y"})",
       R"({"message":"Für diese E-Mail-Adresse kann kein Konto angelegt werden.",)"
       R"("code":"account_blocked"})"},
      {R"(not json, but MIREVAST_ACCOUNT_BLOCKED)",
       R"({"message":"Für diese E-Mail-Adresse kann kein Konto angelegt werden.",)"
       R"("code":"account_blocked"})"},
      {R"({"error_code":"over_email_send_rate_limit","msg":"slow down"})",
       R"({"message":"Zu viele Anfragen in kurzer Zeit. Bitte in einigen Minuten erneut )"
       R"(versuchen.","code":"email_rate_limited"})"},
      // Codes compare exactly; the service's own words are never shown.
      {R"({"error_code":"Weak_Password","msg":"too short"})", kFallback},
      {R"({"msg":"Signups not allowed for this instance"})", kFallback},
      {R"({"message":"","error_code":null})", kFallback},
      {R"({"message":null,"error":"only this"})", kFallback},
      {R"({"error_code":"validation_failed","msg":"Unable to validate email address"})", kFallback},
      {"", kFallback},
      {R"({"error":"invalid_grant","error_description":"two messages"})", kFallback},
      {R"({"msg":7})", kFallback},
      {R"({"error_code":"weak_password","error_code":"weak_password","msg":"twice"})", kFallback},
      {R"(["weak_password"])", kFallback},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_text(c.body), c.failure) << c.body;
  }
}

}  // namespace
}  // namespace mirevast::cloud_account
