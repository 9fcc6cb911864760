// What the relay may be and what it answers: the addresses that may carry its keys, the
// integration it issues, and the events read element by element so that a bad one is named
// by its number where that reads and never holds back the others.

#include "domains/tradingview/relay_answers.hpp"

#include <gtest/gtest.h>

#include "domains/tradingview/relay_url.hpp"
#include "support/repeated_text.hpp"

namespace mirevast::tradingview {
namespace {

// Folds the result into one string so that a table row can name either outcome: the address as it
// would be stored, or "empty" or "refused" by the kind of error.
std::string normalized(std::string_view typed) {
  auto url = normalize_relay_url(typed);
  if (url) {
    return *url;
  }
  return url.error().kind == TradingViewError::Kind::relay_url_empty ? "empty" : "refused";
}

TEST(RelayUrl, OnlyHttpsOrPlainHttpToThisMachinesLoopback) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"  https://relay.example:8443/base///  ", "https://relay.example:8443/base"},
      {"http://127.0.0.1", "http://127.0.0.1"},
      {"http://127.0.0.1:8080/relay/", "http://127.0.0.1:8080/relay"},
      {"https://[::1]:9", "https://[::1]:9"},
      {"///", "empty"},
      {" \t ", "empty"},
      {"HTTPS://x", "refused"},
      {"http://127.0.0.10", "refused"},
      {"http://127.0.0.1.relay.example", "refused"},
      {"http://127.0.0.1:x@example.org", "refused"},
      {"http://127.0.0.1@example.org", "refused"},
      {"https://user:pw@relay.example", "refused"},
      {"https://relay.example?key=1", "refused"},
      {"https://relay.example/#top", "refused"},
      {"http://localhost:8080", "refused"},
      {"http://relay.example", "refused"},
      {"https://", "refused"},
      {"ftp://relay.example", "refused"},
      {"relay.example", "refused"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalized(c.typed), c.stored) << c.typed;
  }
}

TEST(RelayAnswers, TheIssuedIntegrationIsReadStrictly) {
  // The unknown member x is ignored; strictness applies to the two members that are read.
  const auto issued =
      read_provisioned_integration(R"({"integrationId":"int-1","secret":"s","x":[]})");
  ASSERT_TRUE(issued);
  EXPECT_EQ(issued->integration_id, "int-1");
  EXPECT_EQ(issued->secret, "s");
  // A repeated integrationId is refused instead of letting one of the two win. The ID becomes part
  // of request paths, so "../admin" must not pass, and 129 characters are one too many. In the
  // last row the two members are good, and the nesting inside the otherwise ignored x is enough to
  // refuse the whole answer.
  const struct {
    std::string body;
    const char* why;
  } refused[] = {
      {"", "Die Antwort ist kein gültiges JSON."},
      {R"({"integrationId":"int-1"})", "Die Antwort hat nicht die erwartete Form."},
      {R"({"integrationId":"a","integrationId":"b","secret":"s"})",
       "Die Antwort hat nicht die erwartete Form."},
      {R"({"integrationId":7,"secret":"s"})", "Die Antwort hat nicht die erwartete Form."},
      {R"({"integrationId":"../admin","secret":"s"})", "Die Integrations-ID ist ungültig."},
      {R"({"integrationId":"","secret":"s"})", "Die Integrations-ID ist ungültig."},
      {R"({"integrationId":")" + std::string(129, 'a') + R"(","secret":"s"})",
       "Die Integrations-ID ist ungültig."},
      {R"({"integrationId":"int-1","secret":"s","x":)" + testing::repeat("[", 300) +
           testing::repeat("]", 300) + "}",
       "Die Antwort ist zu tief verschachtelt."},
  };
  for (const auto& c : refused) {
    const auto answer = read_provisioned_integration(c.body);
    ASSERT_FALSE(answer) << c.body;
    EXPECT_EQ(answer.error(), c.why) << c.body;
  }
  EXPECT_TRUE(is_valid_integration_id(std::string(128, 'a')));
  // Besides letters and digits, the four marks . _ ~ - are accepted. The percent sign is not, so
  // an encoded slash such as a%2F cannot get through either.
  EXPECT_TRUE(is_valid_integration_id("A.b_c~d-9"));
  for (const char* id : {"a/b", "a b", "a%2F", "ä", "a?x"}) {
    EXPECT_FALSE(is_valid_integration_id(id)) << id;
  }
}

// Builds a complete event and puts members in before its closing brace. The argument must be empty
// or start with a comma; passing a name that is already there makes a duplicate key.
std::string element(std::string_view members) {
  return R"({"id":5,"eventId":"e5","symbol":"ES","timeframe":"5m","firedAt":1709303400000,)"
         R"("receivedAt":"2024-03-01T14:30:01Z","payload":{"bar":{}})" +
         std::string(members) + "}";
}

TEST(RelayAnswers, EachElementStandsAlone) {
  // Nested 10'000 deep, to show that such a payload spoils its own element and not the reading of
  // the list.
  const std::string deep = testing::repeat("[", 10'000) + testing::repeat("]", 10'000);
  // id is what the reader should report even when the element is bad. An element may also be an
  // array, with the values in the order of the object's members in element(). 9223372036854775808
  // is 2^63, one more than a signed 64-bit number holds, and must still come back unchanged. An id
  // inside the payload does not count as the element's own.
  const struct {
    std::string element;
    bool good;
    std::optional<std::uint64_t> id;
  } cases[] = {
      {element(""), true, 5},
      {element(R"(,"extra":{"nested":[1,2]})"), true, 5},
      {R"([6,"e6","ES","5m",1,"2024-03-01T14:30:01Z",{"bar":{}}])", true, 6},
      {R"({"id":7,"eventId":"e7","symbol":"ES","timeframe":"5m","firedAt":1,"payload":{}})", false,
       7},                                                 // no receivedAt
      {element(R"(,"payload":{"a":1,"a":2})"), false, 5},  // a duplicate key anywhere
      {element(R"(,"id":5)"), false, std::nullopt},        // the id twice names none
      {R"({"id":9223372036854775808,"payload":{}})", false, 9'223'372'036'854'775'808u},
      {R"({"id":-1})", false, std::nullopt},
      {R"({"id":"5"})", false, std::nullopt},
      {R"({"id":5.5})", false, std::nullopt},
      {R"({"payload":{"id":5}})", false, std::nullopt},
      {R"({"id":8,"payload":)" + deep + "}", false, 8},
      {"\"x\"", false, std::nullopt},
      {"null", false, std::nullopt},
  };
  // Good and bad elements go into one list, so each bad one has neighbours it could disturb.
  std::string body = "[";
  for (const auto& c : cases) {
    body += (body.size() > 1 ? "," : "") + c.element;
  }
  body += "]";
  const auto elements = read_relay_events(body);
  ASSERT_TRUE(elements);
  // A bad element keeps its place in the result, which lets the loop below compare by index.
  ASSERT_EQ(elements->size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ((*elements)[i].event.has_value(), cases[i].good) << cases[i].element.substr(0, 80);
    EXPECT_EQ((*elements)[i].id, cases[i].id) << cases[i].element.substr(0, 80);
  }
  const RelayEvent& first = *(*elements)[0].event;
  EXPECT_EQ(first.event_id, "e5");
  // Milliseconds since 1970: 2024-03-01T14:30:00Z, one second before receivedAt.
  EXPECT_EQ(first.fired_at, 1'709'303'400'000);
  EXPECT_EQ(first.payload.dump(), R"({"bar":{}})");
}

TEST(RelayAnswers, TheWholeAnswerMustBeJsonAndAList) {
  // Outside the elements there is no leniency: a comma before the closing bracket or a second
  // value after the list fails the whole answer, although {"id":1} alone could be read.
  for (const char* body : {"", "[", R"([{"id":1},])", "[1] [2]"}) {
    EXPECT_EQ(read_relay_events(body).error(), "Die Antwort ist kein gültiges JSON.") << body;
  }
  EXPECT_EQ(read_relay_events(R"({"events":[]})").error(),
            "Die Antwort hat nicht die erwartete Form.");
  EXPECT_TRUE(read_relay_events(" [ ] ")->empty());
  EXPECT_TRUE(read_ack_response(R"({"deleted":3})"));
  // The count of deleted events may not be negative.
  EXPECT_FALSE(read_ack_response(R"({"deleted":-3})"));
  EXPECT_FALSE(read_ack_response("[]"));
  const std::uint64_t ids[] = {44, 41, 43};
  // The IDs go out in the order given, neither sorted nor merged.
  EXPECT_EQ(ack_request_body(ids), R"({"ids":[44,41,43]})");
}

}  // namespace
}  // namespace mirevast::tradingview
