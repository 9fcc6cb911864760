// The payout proposal read from a model's answer: the object bare or fenced, the checks of
// amount and date in their order, and the written form.

#include "domains/routing/payout_draft.hpp"

#include <gtest/gtest.h>

namespace mirevast::routing {
namespace {

// The keys stand in the order in which serialize_payout_draft writes them, since the text is
// compared with its output character for character.
constexpr const char* kObject =
    R"({"occurredOn":"2025-03-31","amountCents":125000,"currency":"EUR","description":"Kunde X"})";
constexpr std::string_view kUnreadable =
    "Konnte keinen gültigen Payout-Vorschlag aus der Antwort extrahieren.";
constexpr std::string_view kAmount = "Der erkannte Betrag muss größer als null sein.";
constexpr std::string_view kDate = "Kein gültiges Datum (YYYY-MM-DD) erkannt.";

// The amount goes in without quotes, so "1250.5" reaches the parser as a JSON number and not as a
// string. The keys are in the reverse of the written order, so an accepted draft also shows that
// their order doesn't matter.
std::string draft_with(std::string_view date, std::string_view amount) {
  return R"({"description":"","currency":"EUR","amountCents":)" + std::string(amount) +
         R"(,"occurredOn":")" + std::string(date) + R"("})";
}

// Folds success and failure into one text, so a single table can hold refused and accepted
// answers.
std::string_view failure_of(std::string_view answer) {
  auto draft = extract_payout_draft(answer);
  return draft ? std::string_view("accepted") : describe(draft.error());
}

TEST(PayoutDraft, ReadsTheObjectBareFencedOrAsAnArray) {
  const PayoutDraft expected{"2025-03-31", 125000, "EUR", "Kunde X"};
  // The fence may have blank lines inside it or a repeated language tag. An array is read by
  // position, in the order of the fields. The last answer drops the object's opening brace with
  // substr(1) to put an unknown key in front, which has to be ignored.
  for (const std::string& answer :
       {std::string(kObject), "\n```json\n\n" + std::string(kObject) + "\n\n```\n",
        "```jsonjson " + std::string(kObject) + "```",
        std::string(R"(["2025-03-31",125000,"EUR","Kunde X"])"),
        R"({"extra":1,)" + std::string(kObject).substr(1)}) {
    auto draft = extract_payout_draft(answer);
    ASSERT_TRUE(draft.has_value()) << answer << ": " << describe(draft.error());
    EXPECT_EQ(*draft, expected);
  }
  EXPECT_EQ(serialize_payout_draft(expected), kObject);
}

TEST(PayoutDraft, RefusesWhatIsNoDraftThenTheAmountThenTheDate) {
  // The checks run in a fixed order, and only the first failure is reported: "31.03.2025" with -5
  // complains about the amount, and the same date with 100 about the date. Prose before the
  // object, an upper-case fence tag, a fraction of a cent and a repeated key all make the answer
  // unreadable. The date must be zero-padded and real, so 2025-02-29 is refused and the leap day
  // 2024-02-29 accepted.
  const struct {
    std::string answer;
    std::string_view message;
  } cases[] = {
      {std::string("Hier ist der Eintrag: ") + kObject, kUnreadable},
      {std::string("```JSON\n") + kObject + "\n```", kUnreadable},
      {R"({"error":"kein Betrag"})", kUnreadable},
      {draft_with("2025-03-31", "1250.5"), kUnreadable},
      {R"({"occurredOn":"2025-03-31","occurredOn":"2025-04-01","amountCents":1,"currency":"EUR",)"
       R"("description":""})",
       kUnreadable},
      {draft_with("2025-03-31", "0"), kAmount},
      {draft_with("31.03.2025", "-5"), kAmount},
      {draft_with("31.03.2025", "100"), kDate},
      {draft_with("2025-3-31", "100"), kDate},
      {draft_with("2025-13-99", "100"), kDate},
      {draft_with("2025-02-29", "100"), kDate},
      {draft_with("2025-0a-01", "100"), kDate},
      {draft_with("2024-02-29", "100"), "accepted"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure_of(c.answer), c.message) << c.answer;
  }
}

TEST(PayoutDraft, StripsOnlyAFenceAtTheVeryStart) {
  EXPECT_EQ(strip_json_fence("  {\"a\":1}  "), "{\"a\":1}");
  // Only the fence at the very end is removed. The one before "danach" stays in the text, and
  // parsing then refuses the answer.
  EXPECT_EQ(strip_json_fence("```json\n{}\n``` danach ```"), "{}\n``` danach");
  // A missing closing fence is tolerated, as when an answer breaks off early.
  EXPECT_EQ(strip_json_fence("```\n{}"), "{}");
  EXPECT_EQ(strip_json_fence("Text ```json {} ```"), "Text ```json {} ```");
}

}  // namespace
}  // namespace mirevast::routing
