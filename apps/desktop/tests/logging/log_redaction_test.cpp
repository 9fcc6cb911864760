// The redaction rules on typical log lines: what each rule takes out, what it must leave, and
// how the rules act together in their fixed order.

#include "logging/log_redaction.hpp"
#include "base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace mirevast::logging {
namespace {

struct RedactionCase {
  const char* what;
  std::string input;
  std::string expected;
};

const std::vector<RedactionCase>& redaction_cases() {
  static const std::vector<RedactionCase> cases = {
      {"plain text stays", "mirevast starting version=0.1.61 dirty=false",
       "mirevast starting version=0.1.61 dirty=false"},
      {"quoted authorization keeps key and quotes, bearer goes with the value",
       R"(body={"authorization": "Bearer abcdefghijklmnop", "x": 1})",
       R"(body={"authorization": "[redacted]", "x": 1})"},
      {"authorization header up to the comma", "Authorization: Basic dXNlcjpwYXNzd29yZA==, next",
       "Authorization: [redacted], next"},
      {"bearer token", "calling with bearer abc.def-ghi_jkl", "calling with Bearer [redacted]"},
      {"short bearer value stays", "Bearer abc", "Bearer abc"},
      {"json web token",
       "token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.SflKxwRJSMeKKF2QT4fwpM end",
       "token [redacted] end"},
      {"three-character password stays", "password=abc", "password=abc"},
      {"four-character password goes", "password=abcd", "password=[redacted]"},
      {"quoted json password", R"({"password":"hunter22"})", R"({"password":"[redacted]"})"},
      {"api key in the provider's form reads the same after both rules",
       "api_key=sk-abcdefghijklmnop1234", "api_key=[redacted]"},
      {"query parameters end at the ampersand", "url=/cb?access_token=abcd1234&state=ok",
       "url=/cb?access_token=[redacted]&state=ok"},
      {"cookie header", "Set-Cookie: session=abcd1234; Path=/", "Set-Cookie: [redacted]; Path=/"},
      {"shop admin token", "token shpat_0123456789abcdef", "token [redacted]"},
      {"shop shared secret", "shpss_0123456789abcdef", "[redacted]"},
      {"shop custom-app token", "x=shpca_0123456789abcdef", "x=[redacted]"},
      {"provider key", "key sk-proj-abcdefghijklmnop", "key [redacted]"},
      {"short provider key stays", "key sk-abc", "key sk-abc"},
      {"payment live key", "sk_live_abcdefgh123", "[redacted]"},
      {"code host token", "ghp_abcdefghijklmnopqrstuvwxyz", "[redacted]"},
      {"code host token too short", "ghp_abcdefghij", "ghp_abcdefghij"},
      {"service role", "service_role eyJxx.abcdefghijklmnopqrstuvwxyz", "[redacted]"},
      {"multi-line private key becomes one marker",
       "key=-----BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEA\nabcdefgh\n-----END RSA PRIVATE "
       "KEY----- done",
       "key=[redacted private key] done"},
      {"two private keys in one line are replaced separately",
       "-----BEGIN PRIVATE KEY-----a-----END PRIVATE KEY----- and "
       "-----BEGIN EC PRIVATE KEY-----b-----END EC PRIVATE KEY-----",
       "[redacted private key] and [redacted private key]"},
      {"public key stays", "-----BEGIN PUBLIC KEY-----abc-----END PUBLIC KEY-----",
       "-----BEGIN PUBLIC KEY-----abc-----END PUBLIC KEY-----"},
      {"invalid UTF-8 is still redacted", "bad \xff\xfe byte Bearer abcdefghijkl",
       "bad \xEF\xBF\xBD\xEF\xBF\xBD byte Bearer [redacted]"},
      {"umlauts stay", "Kunde M\xC3\xBCller password=geheim1",
       "Kunde M\xC3\xBCller password=[redacted]"},
  };
  return cases;
}

TEST(LogRedaction, RulesTakeOutSecretsAndLeaveTheRest) {
  for (const RedactionCase& c : redaction_cases()) {
    EXPECT_EQ(redact_log_text(c.input), c.expected) << c.what;
  }
}

TEST(LogRedaction, GivesTheSameResultsOnManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        for (const RedactionCase& c : redaction_cases()) {
          wrong += redact_log_text(c.input) != c.expected;
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(wrong.load(), 0);
}

TEST(LogRedaction, InvalidUtf8BecomesOneReplacementPerBadSubpart) {
  const std::string kBad = "\xEF\xBF\xBD";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80",
       "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\xC0\x80z", "a" + kBad + kBad + "z"},                        // overlong form
      {"a\xED\xA0\x80z", "a" + kBad + kBad + kBad + "z"},             // surrogate
      {"a\xE2\x82z", "a" + kBad + "z"},                               // cut-off sequence
      {"a\xE2\x82", "a" + kBad},                                      // cut off at the end
      {"a\xF4\x90\x80\x80z", "a" + kBad + kBad + kBad + kBad + "z"},  // above U+10FFFF
      {"a\x80z", "a" + kBad + "z"},                                   // lone continuation byte
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(base::to_valid_utf8(input), expected);
  }
}

TEST(LogRedaction, AnOutsideTextIsValidRedactedAndBounded) {
  EXPECT_EQ(outside_text("a\xff"
                         "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(outside_text(std::string(5000, 'x')).size(), kLongestOutsideText);
  EXPECT_EQ(outside_text("Bearer abcdefghijklmnopqrstuvwxyz0123456789").find("abcdefghij"),
            std::string::npos);
}

}  // namespace
}  // namespace mirevast::logging
