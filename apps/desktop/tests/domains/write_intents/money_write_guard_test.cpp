// The money-write guard for a signed-in account at the loopback hosted backend: who may write
// under which intent, and that every refusal says nothing was written (`write_refused`).

#include "domains/write_intents/money_write_guard.hpp"

#include <gtest/gtest.h>

#include "domains/account/hosted_account_fixture.hpp"
#include "domains/write_intents/write_intent_error_commands.hpp"

namespace mirevast::write_intents {
namespace {

// Copies the message and code out of a failure, so a case can compare both after the result itself
// is gone.
struct Refusal {
  std::string message;
  std::optional<std::string> code;
};

class MoneyWriteGuardTest : public account::HostedAccountTest {
 protected:
  // A skip raised in the base SetUp returns from that function alone, so control comes back here.
  // Without the IsSkipped check the sign-in and the insert would run against a fixture that was
  // not set up.
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    session = sign_in(account::kOlga);
    // The rows differ in what the guard looks at: 'open' is pending and holds its record, 'done'
    // is settled, 'passed' is still pending but has blocking 0, 'refused' is closed, and 'offline'
    // belongs to the scope 'local' instead of the signed-in 'cloud:o1'.
    live.exec(
        "INSERT INTO write_intents (id, scope, kind, target, arguments, status, blocking) VALUES "
        "('open', 'cloud:o1', 'payout', '', '{}', 'pending', 1), "
        "('done', 'cloud:o1', 'invoice', '', '{}', 'settled', 1), "
        "('passed', 'cloud:o1', 'payout', '', '{}', 'pending', 0), "
        "('refused', 'cloud:o1', 'payout', '', '{}', 'refused', 1), "
        "('offline', 'local', 'payout', '', '{}', 'pending', 1)");
  }

  Refusal refusal_of(const std::expected<WriteAuthorisation, WriteIntentError>& result) {
    EXPECT_FALSE(result);
    // EXPECT_FALSE records a failure but does not stop, so an unexpected success must leave here
    // before error() is read from a result that holds a value.
    if (result) {
      return {};
    }
    const commands::CommandError failure = to_failure(result.error());
    return {failure.message, failure.code};
  }

  // Kept from SetUp so that a case can check that the guard hands out the access token of this
  // very sign-in.
  cloud::CloudSession session;
};

TEST_F(MoneyWriteGuardTest, BindsAWriteToAnIntentOfItsOwnAccount) {
  struct Case {
    std::optional<std::string_view> operation_id;
    std::string_view binding;
  };
  // A missing id and an id without a row both bind as NotAnIntent. A row in the account's own
  // scope binds as ClaimedIntent whatever its status, because ensure_intent_scope settles whose
  // intent it is and leaves closed intents to authorise_money_write.
  for (const Case& c : {Case{std::nullopt, "NotAnIntent"}, Case{"unknown", "NotAnIntent"},
                        Case{"open", "ClaimedIntent"}, Case{"done", "ClaimedIntent"},
                        Case{"passed", "ClaimedIntent"}, Case{"refused", "ClaimedIntent"}}) {
    auto authorisation = ensure_intent_scope(state, c.operation_id);
    ASSERT_TRUE(authorisation) << to_failure(authorisation.error()).message;
    EXPECT_EQ(binding_name(*authorisation), c.binding) << c.operation_id.value_or("-");
    EXPECT_EQ(authorisation->scope, "cloud:o1");
    EXPECT_EQ(require_owned_scope(*authorisation), "cloud:o1");
    EXPECT_EQ(require_cloud_account(*authorisation), session.access_token.view());
  }
}

TEST_F(MoneyWriteGuardTest, ANewWriteUnderAClosedOrForeignIntentIsRefused) {
  // A settled intent still passes here, so being finished is not by itself a reason for refusal.
  for (std::string_view id : {"open", "done"}) {
    EXPECT_TRUE(authorise_money_write(state, id, "payout_cloud")) << id;
  }
  // 'passed' has the status pending, like 'open'; its blocking 0 is what gets it refused, so the
  // status alone does not decide.
  for (std::string_view id : {"passed", "refused"}) {
    const Refusal refused = refusal_of(authorise_money_write(state, id, "payout_cloud"));
    EXPECT_EQ(refused.message,
              "Dieser Vorgang ist bereits abgelehnt oder übergangen. Bitte die Liste neu laden "
              "und neu beginnen.");
    EXPECT_EQ(refused.code, "write_refused") << id;
  }
  // The scope check alone turns this one away: the row says 'local' while the session stands for
  // 'cloud:o1'.
  const Refusal foreign = refusal_of(ensure_intent_scope(state, "offline"));
  EXPECT_EQ(foreign.message,
            "Dieser Vorgang wurde für ein anderes Konto begonnen. Bitte zu diesem Konto wechseln "
            "oder den Vorgang dort klären.");
  EXPECT_EQ(foreign.code, "write_refused");
}

// The attempt that found its record held never books: its id names a closed intent.
TEST_F(MoneyWriteGuardTest, AWriteUnderABlockedAttemptIsRefused) {
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection);
  // 'late' asks for the payout record with target '', which 'open' holds with the arguments {}.
  // {"x":1} differs from {}, so the attempt is blocked instead of resuming 'open'.
  const auto opened =
      open_write_intent(connection->get(), "cloud:o1", "late", "payout", "", R"({"x":1})");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->result, OpenResult::blocked);
  EXPECT_EQ(refusal_of(authorise_money_write(state, "late", "payout_cloud")).code, "write_refused");
}

TEST_F(MoneyWriteGuardTest, WithoutAUniqueAccountNothingIsWritten) {
  // The session lives in the keyring, so removing its entry signs the account out for the guard
  // calls that follow.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  const Refusal signed_out = refusal_of(authorise_money_write(state, std::nullopt, "payout_local"));
  EXPECT_EQ(signed_out.message,
            "Nicht angemeldet. Vorgänge können ohne Konto nicht eindeutig zugeordnet werden.");
  EXPECT_EQ(signed_out.code, "write_refused");

  sign_in(account::kNina);  // a member of no organisation
  // The intent 'open' exists, but without one clear organisation no scope can be formed to compare
  // it with, so the call is refused before ownership can be decided.
  const Refusal unclear = refusal_of(ensure_intent_scope(state, "open"));
  EXPECT_EQ(unclear.message,
            "Das Konto konnte nicht eindeutig bestimmt werden (Keine eindeutige Organisation für "
            "dieses Konto gefunden.).");
  EXPECT_EQ(unclear.code, "write_refused");
}

}  // namespace
}  // namespace mirevast::write_intents
