// The shop-customer sign-in against the loopback backend's shop functions and the real keyring:
// by password, in the browser with the return link of a start or a second start, and the
// hosted side's status. A sign-in stands only after the account-state check; a return link or
// ticket counts only for a start of this run.

#include <gtest/gtest.h>

#include <limits>
#include <mutex>

#include "domains/cloud_account/signed_out_fixture.hpp"
#include "domains/shop_sign_in/auth_deep_link.hpp"
#include "domains/shop_sign_in/pending_logins.hpp"
#include "platform/url_opener.hpp"
#include "runtime/app_dirs.hpp"
#include "support/hosted/shop_functions.hpp"

namespace mirevast::shop_sign_in {
namespace {

using cloud_account::kAlice;
using cloud_account::kStatesPath;

constexpr const char* kShopPassword = "laden-passwort";
// The common start of the shop functions' paths; tests add the rest, so "auth-start" gives
// "/functions/v1/shopify-customer-auth-start".
constexpr const char* kFunctions = "/functions/v1/shopify-customer-";

// Stands in for the system's browser. The mutex guards the list, so a command may open a page on
// another thread while the test reads what was opened.
class RecordingOpener : public platform::UrlOpener {
 public:
  std::expected<void, platform::DesktopError> open_url(std::string_view url) override {
    std::lock_guard lock(mutex_);
    // Recorded before the failure is decided, so a page that could not be opened is listed as
    // well.
    opened_.emplace_back(url);
    if (fails_) {
      return std::unexpected(
          platform::DesktopError{platform::DesktopError::Kind::url_not_opened, "kein Browser"});
    }
    return {};
  }
  // Returns a copy made under the lock, which stays valid whatever is opened later.
  std::vector<std::string> opened() {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  // Set by the test without the lock, so it has to be set before the command is called.
  bool fails_ = false;

 private:
  std::mutex mutex_;
  std::vector<std::string> opened_;
};

// The page: every event, in order.
class RecordingEvents : public runtime::EventSink {
 public:
  void emit(std::string_view name, const Json& payload) override {
    events.push_back(Json{{"name", name}, {"payload", payload}});
  }
  std::vector<Json> events;
};

class ShopSignInTest : public cloud_account::SignedOutTest {
 protected:
  void SetUp() override {
    SignedOutTest::SetUp();
    // A skip in the base class only leaves the base's SetUp, so without this check the rest would
    // run on a fixture that is not ready.
    if (IsSkipped()) {
      return;
    }
    shop.add_customer(kAlice, kShopPassword, "Alice vom Laden");
    // The test keeps its own shared pointer, so it can read the recorded pages even after a test
    // has taken the opener out of the state.
    state.platform.opener = opener;
  }

  Json password_login(std::string_view email, std::string_view password) {
    return commands.call("login_with_shopify_password", {{"email", email}, {"password", password}});
  }
  Json start() { return commands.call("start_shopify_customer_login"); }
  Json complete(std::string_view ticket) {
    return commands.call("complete_shopify_customer_login", {{"ticket", ticket}});
  }
  // A second start of the program with these arguments, as the shell hands them on.
  std::vector<Json> second_start(std::vector<std::string> args,
                                 PendingLogins& pending = pending_logins()) {
    // A fresh page for each call, so the returned events come from this second start alone.
    RecordingEvents page;
    std::vector<std::string> links;
    for (auto& arg : args) {
      // Other arguments, such as the program's path or "--minimized", are dropped here; whether a
      // link counts is left to forward_auth_deep_links.
      if (arg.starts_with("mirevast:")) {
        links.push_back(std::move(arg));
      }
    }
    // By default the links are checked against the same pending_logins() that the start command
    // fills, so a start must come first for one to pass.
    forward_auth_deep_links(links, pending, page);
    return page.events;
  }
  std::size_t calls_of(std::string_view function) {
    return requests_to(std::string(kFunctions) + std::string(function)).size();
  }

  // Takes the backend of the base class, which is built before the members of this one.
  testing::ShopFunctions shop{backend};
  std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

TEST_F(ShopSignInTest, PasswordSignInPassesTheStateCheckAndStoresTheSession) {
  EXPECT_EQ(password_login(kAlice, kShopPassword),
            Json::parse(R"({"email":"alice@example.test","displayName":"Alice vom Laden"})"));
  const auto stored = stored_session();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->user_id, alice_id);
  // The answer carries a lifetime and the store a point in time: now plus 3600 seconds. The clock
  // is read again here, after the sign-in, so a few seconds of difference are allowed.
  EXPECT_NEAR(static_cast<double>(stored->expires_at),
              static_cast<double>(cloud::unix_now() + 3600), 5.0);
  const auto logins = requests_to(std::string(kFunctions) + "password-login");
  ASSERT_EQ(logins.size(), 1u);
  // The whole body is compared, so any further member sent along with the password would fail
  // here.
  EXPECT_EQ(logins[0].body, R"({"email":"alice@example.test","password":"laden-passwort"})");
  EXPECT_EQ(logins[0].header("apikey"), backend.publishable_key());
  EXPECT_EQ(requests_to(kStatesPath).size(), 1u) << "the account's state was read";
}

TEST_F(ShopSignInTest, FailedPasswordSignInsKeepTheEarlierSession) {
  // Bob's session is there before Alice tries to sign in, and its access token is kept to tell
  // whether a failed attempt replaced it.
  const std::string bobs = store_bobs_session();
  const std::string path = std::string(kFunctions) + "password-login";
  struct Case {
    testing::HostedFault fault;
    std::string password;
    Json answer;  // a whole answer, or only {"code": …}
  };
  // The first case has no fault and is refused for its wrong password. The 503 wins over a body
  // that says ok, and the reason "kunde_gesperrt" is not shown to the user. A cut body and a
  // failed state check both give network_error. The suspended account has to stay last: it removes
  // the stored session that the other cases compare with.
  const Case cases[] = {
      {{},
       "falsch",
       Json::parse(
           R"({"message":"E-Mail oder Passwort ist falsch.","code":"invalid_credentials"})")},
      {{.path_prefix = path, .status = 503, .body = R"({"ok":true})"},
       kShopPassword,
       Json::parse(R"({"message":"Shop-Anmeldung ist serverseitig nicht konfiguriert.",)"
                   R"("code":"auth_provider_not_configured"})")},
      {{.path_prefix = path, .body = R"({"ok":false,"reason":"kunde_gesperrt"})"},
       kShopPassword,
       Json::parse(R"({"message":"Unerwartete Antwort vom Cloud-Dienst."})")},
      {{.path_prefix = path, .action = testing::FaultAction::cut_body, .body = "{}"},
       kShopPassword,
       Json{{"code", "network_error"}}},
      {{.path_prefix = kStatesPath, .status = 500, .body = "[]"},
       kShopPassword,
       Json{{"code", "network_error"}}},
      {{.path_prefix = kStatesPath, .body = R"([{"status":"suspended"}])"},
       kShopPassword,
       Json{{"code", "account_suspended"}}},
  };
  for (const Case& c : cases) {
    // Without this the fault of the previous case would still answer, and the cases would not be
    // independent.
    backend.clear_faults();
    if (!c.fault.path_prefix.empty()) {
      backend.add_fault(c.fault);
    }
    const Json answer = password_login(kAlice, c.password);
    // A case with a message is compared whole, which also proves that no code is present where
    // none is listed; the others fix only the code and leave the wording open.
    if (c.answer.contains("message")) {
      EXPECT_EQ(answer, c.answer);
    } else {
      EXPECT_EQ(answer["code"], c.answer["code"]) << answer.dump();
    }
    if (c.answer["code"] == "account_suspended") {
      EXPECT_FALSE(stored_session()) << "a blocked account leaves no session at all";
    } else {
      EXPECT_EQ(stored_session()->access_token.view(), bobs) << answer.dump();
    }
  }
}

TEST_F(ShopSignInTest, ALifetimeBeyondTheClockEndsAtItsEdge) {
  // Tokens the backend issued itself, because the account-state check still runs against it after
  // the made-up login answer.
  const Json token = backend.session_for(kAlice);
  // Added to the present time, this lifetime would overflow a 64-bit integer, so the sum has to
  // stop at the largest value.
  const std::int64_t longest = std::numeric_limits<std::int64_t>::max();
  backend.add_fault({.path_prefix = std::string(kFunctions) + "password-login",
                     .body = Json{{"ok", true},
                                  {"accessToken", token["access_token"]},
                                  {"refreshToken", token["refresh_token"]},
                                  {"expiresIn", longest},
                                  {"userId", alice_id},
                                  {"email", kAlice}}
                                 .dump()});
  EXPECT_EQ(password_login(kAlice, kShopPassword)["email"], kAlice);
  EXPECT_EQ(stored_session()->expires_at, longest) << "saturated, not wrapped into the past";
}

TEST_F(ShopSignInTest, StatusIsAskedWithoutASessionAndBlankSettingsSendNothing) {
  EXPECT_EQ(commands.call("get_shopify_auth_status").dump(),
            R"({"storeDomain":"laden.myshopify.com","customerAccountApiConfigured":true,)"
            R"("adminApiConfigured":false})");
  const auto asked = requests_to(std::string(kFunctions) + "auth-status");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].method, "GET");
  // The request carries no session, so the status can be shown before anyone has signed in.
  EXPECT_EQ(asked[0].header("Authorization"), "");
  // Even a 401 gives only the general text without a code; the user is neither asked to sign in
  // nor shown the body.
  backend.add_fault(
      {.path_prefix = std::string(kFunctions) + "auth-status", .status = 401, .body = "nope"});
  EXPECT_EQ(commands.call("get_shopify_auth_status").dump(),
            R"({"message":"Unerwartete Antwort vom Cloud-Dienst."})");

  // A setting of only a space and a tab counts as not configured, just like an absent one.
  point_settings_at(backend.url() + "///", " \t");
  // Drops the status requests made above, so that the check for no requests covers only the calls
  // that follow.
  backend.clear_requests();
  const std::string refusal =
      R"({"message":"Cloud-Verbindung ist nicht konfiguriert.","code":"cloud_not_configured"})";
  EXPECT_EQ(commands.call("get_shopify_auth_status").dump(), refusal);
  EXPECT_EQ(password_login(kAlice, kShopPassword).dump(), refusal);
  EXPECT_EQ(start().dump(), refusal);
  // The settings are checked before the ticket: with valid settings an unknown ticket would answer
  // invalid_or_expired_ticket.
  EXPECT_EQ(complete("t").dump(), refusal);
  EXPECT_TRUE(backend.requests().empty());
  EXPECT_TRUE(opener->opened().empty());
}

TEST_F(ShopSignInTest, BrowserSignInCompletesWithTheTicketOfItsReturnLink) {
  const Json started = start();
  const auto transaction = shop.last_start();
  ASSERT_TRUE(transaction);
  // The page gets only the transaction's id; the state goes to the browser in the login address.
  EXPECT_EQ(started, (Json{{"transactionId", transaction->id}}));
  // A test's profile is no default one: the state names it before its 32 random bytes.
  const auto profile = runtime::named_profile(state.data_dir);
  ASSERT_TRUE(profile);
  // One separator follows the profile's name, and 32 bytes take two characters each: a name of 10
  // characters gives 10 + 1 + 64 = 75.
  EXPECT_EQ(transaction->state.size(), profile->size() + 1 + 64);
  // The profile can be read back from the return link alone, so a second start can tell which
  // profile the sign-in belongs to.
  EXPECT_EQ(profile_named_by(shop.return_link(*transaction)), profile);
  EXPECT_EQ(opener->opened(),
            std::vector<std::string>{"https://shop.example.test/account/login?state=" +
                                     transaction->state});

  // Forwarding the link is what makes its ticket acceptable, so it has to come before the call
  // that completes the sign-in.
  const auto events = second_start({"/usr/bin/mirevast", shop.return_link(*transaction)});
  ASSERT_EQ(events.size(), 1u);
  // The link has no error parameter, so the page gets null and not an empty text.
  EXPECT_EQ(events[0], (Json{{"name", "shopify-auth://deep-link"},
                             {"payload", {{"ticket", transaction->ticket}, {"error", nullptr}}}}));
  EXPECT_EQ(complete(transaction->ticket),
            Json::parse(R"({"email":"alice@example.test","displayName":"Alice vom Laden"})"));
  EXPECT_EQ(stored_session()->user_id, alice_id);
  EXPECT_EQ(requests_to(kStatesPath).size(), 1u) << "the account's state was read";

  // The same ticket is refused the second time without another request: the count at the end stays
  // at one session-exchange.
  EXPECT_EQ(complete(transaction->ticket)["code"], "invalid_or_expired_ticket")
      << "a start is completed once";
  EXPECT_EQ(second_start({shop.return_link(*transaction)}).size(), 0u) << "and returns once";
  EXPECT_EQ(calls_of("session-exchange"), 1u);
}

TEST_F(ShopSignInTest, ASecondStartForwardsOnlyTheReturnOfAPendingStart) {
  start();
  const auto transaction = shop.last_start();
  ASSERT_TRUE(transaction);
  // The state is added at the end by each check. The query names two tickets on purpose, and the
  // last one, T2, is the one that counts.
  const std::string link = "mirevast://auth/complete?ticket=a%2Bb+c&ticket=T2&error=&state=";

  // A separate, empty list of pending starts: the link with the right state is refused there, and
  // the start in the shared list is not used up.
  PendingLogins none_started;
  EXPECT_TRUE(second_start({link + transaction->state}, none_started).empty());
  // Changes only the first character, to "1" if it is "0" and to "0" otherwise, so the length
  // stays right and the comparison itself has to fail.
  const std::string other_state =
      (transaction->state[0] == '0' ? "1" : "0") + transaction->state.substr(1);
  EXPECT_TRUE(second_start({link + other_state}).empty());
  // A link without any state belongs to no start and is dropped, although host, path and ticket
  // are right.
  EXPECT_TRUE(second_start({"mirevast://auth/complete?ticket=T2"}).empty());
  EXPECT_TRUE(second_start({link + transaction->state, "mirevast://auth:port/complete"}).empty())
      << "a list with something that is no URL is dropped whole";

  // The same link passes now, which also shows that none of the refused attempts used up the
  // pending start.
  const auto events = second_start({"--minimized", link + transaction->state});
  ASSERT_EQ(events.size(), 1u);
  // The accepted link brought T2. The ticket the shop really issued came with no accepted link, so
  // completing with it is refused below.
  EXPECT_EQ(events[0]["payload"].dump(), R"({"ticket":"T2","error":""})");

  // A ticket that no accepted link brought is refused before anything is sent.
  EXPECT_EQ(
      complete(transaction->ticket).dump(),
      R"({"message":"Diese Anmeldung wurde nicht in diesem Programm gestartet oder ist )"
      R"(abgelaufen. Bitte starte die Shop-Anmeldung erneut.","code":"invalid_or_expired_ticket"})");
  // The refusal was decided in the program: the ticket was never sent to the shop.
  EXPECT_EQ(calls_of("session-exchange"), 0u);
  EXPECT_FALSE(stored_session());
}

TEST_F(ShopSignInTest, OnlyAnHttpsLoginPageIsOpened) {
  // Plain http is refused like the other schemes, and so are an empty address and the program's
  // own link.
  for (const std::string url : {"file:///etc/passwd", "http://shop.example.test/login",
                                "javascript:alert(1)", "", "mirevast://auth/complete"}) {
    shop.set_login_url(url);
    EXPECT_EQ(start().dump(),
              R"({"message":"Die Anmeldeseite des Shops hat keine sichere https-Adresse und )"
              R"(wurde nicht geöffnet."})")
        << url;
    // The shop did record this transaction, so its return link is a real one; it is dropped
    // because the program forgot the start when it refused the page.
    EXPECT_TRUE(second_start({shop.return_link(*shop.last_start())}).empty())
        << "the refused start is not pending";
  }
  EXPECT_TRUE(opener->opened().empty());
}

TEST_F(ShopSignInTest, AStartWhosePageDidNotOpenIsNotPending) {
  opener->fails_ = true;
  EXPECT_EQ(start().dump(), R"({"message":"Browser konnte nicht geöffnet werden: kein Browser"})");
  // The shop answered the start before the browser failed, so a return link exists, but no page
  // was shown that could lead to it.
  EXPECT_TRUE(second_start({shop.return_link(*shop.last_start())}).empty());
  state.platform.opener = nullptr;
  backend.clear_requests();
  // A missing opener is noticed before the request, unlike an opener that fails, which is found
  // out only after the shop has opened a transaction.
  EXPECT_EQ(start()["message"], "Browser konnte nicht geöffnet werden: kein Programm zum Öffnen");
  EXPECT_EQ(calls_of("auth-start"), 0u) << "no transaction is opened without an opener";
}

}  // namespace
}  // namespace mirevast::shop_sign_in
