// The cloud calls that move local data into an account, against the loopback backend's
// migration targets: the exact requests they send, the rows they answer, and how blank
// settings, a missing organisation and a failing backend reach the caller.

#include <gtest/gtest.h>

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "cloud/hosted_settings.hpp"
#include "domains/commerce/commerce_cloud.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"
#include "domains/memory/communication_profile_cloud.hpp"
#include "domains/memory/memory_function.hpp"
#include "domains/networking/networking_cloud.hpp"
#include "domains/payouts/payouts_cloud.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/migration_routes.hpp"

namespace mirevast::testing {
namespace {

// An id or the display text of the error.
using Outcome = std::expected<std::string, std::string>;
using Call = std::function<Outcome(const cloud::CloudSettings&, const std::string& token)>;

// The tests call the program's own cloud functions against a loopback backend and check three
// things: the request that went out, the row that was stored or returned, and the text a user
// would see on failure. Small wrappers with fixed arguments bring calls with different row and
// error types to one signature, giving a short text on success or the described error, so that
// tables of cases can run them in a loop. The fixture supplies accounts, settings and a view of
// the log without organisation lookups. Faults replace single answers where a failure is needed. A
// test that counts requests has to clear the log first if earlier calls have filled it.
template <typename Row, typename Error>
Outcome id_or_text(const std::expected<Row, Error>& result) {
  if (!result) {
    // The compiler picks describe by the error type of each instantiation, so one template serves
    // the error types of several domains.
    return std::unexpected(describe(result.error()));
  }
  // The id is enough for a caller to find the stored row in the database again.
  return result->id;
}

// The count is returned as text so that a listing fits the same Outcome as a call that returns an
// id.
template <typename Error>
Outcome count_or_text(const std::expected<std::vector<Json>, Error>& result) {
  if (!result) {
    return std::unexpected(describe(result.error()));
  }
  return std::to_string(result->size());
}

// The fields are given by position, and the creates test expects exactly these values in the
// request body. The two empty optionals turn up there as p_customer_reference and
// p_agent_operation_id with null.
Outcome payout_insert(const cloud::CloudSettings& settings, const std::string& token) {
  return id_or_text(payouts::insert_cloud_payout(
      settings, token, {"2026-01-02", 1200, "EUR", std::nullopt, "Januar", std::nullopt}));
}
Outcome lead_insert(const cloud::CloudSettings& settings, const std::string& token) {
  // The platform and its user id matter beyond this call: sending the same lead twice for one
  // organisation is how the creates test provokes a refusal.
  return id_or_text(networking::insert_cloud_lead(
      settings, token, {"instagram", "anna_k", "Anna K.", std::nullopt, 70}));
}
Outcome subscription_insert(const cloud::CloudSettings& settings, const std::string& token) {
  return id_or_text(commerce::insert_cloud_customer_subscription(
      settings, token,
      {"Anna", "anna@example.test", "Basis", 900, "EUR", "monthly", "2026-01-01"}));
}
Outcome shop_upsert(const cloud::CloudSettings& settings, const std::string& token) {
  // The last, empty field is sent as "p_shop_name":null and not left out.
  return id_or_text(commerce::upsert_cloud_shop_connection(
      settings, token, {"laden.myshopify.com", "client-1", "read_orders", std::nullopt}));
}
Outcome payout_list(const cloud::CloudSettings& settings, const std::string& token) {
  return count_or_text(payouts::fetch_cloud_payouts(settings, token));
}
Outcome subscription_list(const cloud::CloudSettings& settings, const std::string& token) {
  return count_or_text(commerce::fetch_cloud_customer_subscriptions(settings, token));
}
// Success has two layers here: the call may work and still bring back no row. A missing row and a
// row without a tone both become an empty text, so a test that must tell them apart calls the
// cloud function directly.
Outcome profile_upsert(const cloud::CloudSettings& settings, const std::string& token) {
  auto row = memory::upsert_cloud_communication_profile(
      settings, token, "user-1", {.tone = "ruhig"}, std::nullopt, std::nullopt);
  if (!row) {
    return std::unexpected(describe(row.error()));
  }
  return *row ? (*row)->tone.value_or("") : "";
}
Outcome memory_create(const cloud::CloudSettings& settings, const std::string& token) {
  return id_or_text(memory::post_memory_create(settings, token, "fact", "Kaffee schwarz",
                                               "local_migration", true));
}
// This does not use count_or_text because the rows are a typed struct and not Json.
Outcome memory_list(const cloud::CloudSettings& settings, const std::string& token) {
  auto rows = memory::list_cloud_memories(settings, token);
  if (!rows) {
    return std::unexpected(describe(rows.error()));
  }
  return std::to_string(rows->size());
}

// Olga, Otto and Amy each belong to one organisation, and Nina to none, which gives the calls both
// a clear organisation and a missing one. The tests sign in as Olga unless they need another case.
class MigrationTargetsTest : public ::testing::Test {
 protected:
  MigrationTargetsTest() {
    serve_migration_targets(backend);
    backend.add_organization("o1", "Erste GmbH");
    backend.add_organization("o2", "Zweite KG");
    // The ampersand in this id would split a query string if it were sent unescaped; the listing
    // test relies on it.
    backend.add_organization("a&b", "Dritte AG");
    olga_id = backend.add_user({.email = "olga@example.test", .password = "passwort-olga"});
    const std::string otto = backend.add_user({.email = "otto@example.test", .password = "p-o"});
    const std::string amy = backend.add_user({.email = "amy@example.test", .password = "p-a"});
    backend.add_user({.email = "nina@example.test", .password = "passwort-nina"});
    backend.add_membership(olga_id, "o1");
    backend.add_membership(otto, "o2");
    backend.add_membership(amy, "a&b");
  }

  // No HTTP request is made for the token, so it does not count in the log.
  std::string token_of(const std::string& email) {
    return backend.session_for(email)["access_token"].get<std::string>();
  }

  // The requests after the organisation lookup.
  std::vector<LoggedRequest> calls() {
    // The lookups are dropped by path, so tests can count the calls they are about without
    // depending on how often the organisation is asked for. Tests that must prove that no lookup
    // happened read backend.requests() instead.
    std::vector<LoggedRequest> out;
    for (LoggedRequest& request : backend.requests()) {
      if (request.path() != "/rest/v1/organization_members") {
        out.push_back(std::move(request));
      }
    }
    return out;
  }

  // The backend must stay declared before the settings: members are initialised in the order of
  // declaration, and the settings read its address and key.
  HostedBackend backend;
  cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                backend.functions_url()};
  std::string olga_id;
};

TEST_F(MigrationTargetsTest, CreatesSendTheirArgumentsAndStoreARowOfTheOrganisation) {
  // One row pairs a wrapper with the function it should reach, the table it should fill and the
  // exact body it should send.
  struct Case {
    Call call;
    const char* function;
    const char* table;
    const char* body;
  };
  const std::string olga = token_of("olga@example.test");
  // The bodies are compared as text, so the order of the keys and the written-out nulls are part
  // of the expectation; a reordered field fails the test even if the JSON means the same.
  for (const Case& c : {
           Case{payout_insert, "create_payout", "payouts",
                R"({"org_id":"o1","p_occurred_on":"2026-01-02","p_amount_cents":1200,)"
                R"("p_currency":"EUR","p_customer_reference":null,"p_description":"Januar",)"
                R"("p_agent_operation_id":null})"},
           Case{lead_insert, "create_networking_lead", "networking_leads",
                R"({"org_id":"o1","p_platform":"instagram","p_platform_user_id":"anna_k",)"
                R"("p_display_name":"Anna K.","p_source_content_id":null,"p_initial_score":70})"},
           Case{subscription_insert, "create_commerce_customer_subscription",
                "commerce_customer_subscriptions",
                R"({"org_id":"o1","p_customer_name":"Anna","p_customer_email":)"
                R"("anna@example.test","p_plan_name":"Basis","p_amount_cents":900,)"
                R"("p_currency":"EUR","p_interval":"monthly","p_started_at":"2026-01-01"})"},
           Case{shop_upsert, "upsert_commerce_shop_connection", "commerce_shop_connections",
                R"({"org_id":"o1","p_shop_domain":"laden.myshopify.com","p_client_id":)"
                R"("client-1","p_scope":"read_orders","p_shop_name":null})"},
       }) {
    // Without this the second case would also count the first one's request and fail the size
    // check.
    backend.clear_requests();
    const Outcome id = c.call(settings, olga);
    // The message after the check is evaluated just on failure, which matters because error() may
    // not be called on a result that holds a value.
    ASSERT_TRUE(id) << c.function << ": " << id.error();
    const auto sent = calls();
    ASSERT_EQ(sent.size(), 1u) << c.function;
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, std::string("/rest/v1/rpc/") + c.function);
    // An absent header reads as empty, so this shows that the creates ask for no special form of
    // answer.
    EXPECT_EQ(sent[0].header("Prefer"), "") << c.function;
    EXPECT_EQ(sent[0].body, c.body);
    // The id from the answer is looked up in the table itself, so the check covers what was stored
    // and not just what was returned. The id is bound as a parameter; a table name cannot be, so
    // it is joined into the text.
    EXPECT_EQ(
        backend
            .query(std::string("SELECT organization_id FROM ") + c.table + " WHERE id = ?", {*id})
            .dump(),
        R"([{"organization_id":"o1"}])")
        << c.function;
  }
  // The store answers the lead the organisation already holds with a refusal.
  const Outcome again = lead_insert(settings, olga);
  // The second case of the loop has already stored anna_k on instagram for o1, so this call meets
  // an existing lead.
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "Unerwartete Antwort vom Cloud-Dienst.");  // not the body
}

TEST_F(MigrationTargetsTest, ListingsAskForTheirOrganisationOnlyNewestFirst) {
  // The rows go straight into the database, past the create functions, with fixed ids and dates.
  // They stand oldest first, so a newest-first result has to come from the requested order. Each
  // table also holds a row of o2, which must not show up for Olga.
  backend.execute(R"sql(
    INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, currency, description)
      VALUES ('p-old', 'o1', '2026-01-01', 100, 'EUR', 'alt'),
             ('p-new', 'o1', '2026-02-01', 200, 'EUR', 'neu'),
             ('p-other', 'o2', '2026-03-01', 300, 'EUR', 'fremd'),
             ('p-amp', 'a&b', '2026-03-01', 400, 'EUR', 'dritte');
    INSERT INTO commerce_customer_subscriptions (id, organization_id, customer_name, plan_name,
                                                 amount_cents, currency, interval, started_at)
      VALUES ('s-1', 'o1', 'Anna', 'Basis', 900, 'EUR', 'monthly', '2026-01-01'),
             ('s-2', 'o1', 'Bert', 'Pro', 9900, 'EUR', 'yearly', '2026-01-01'),
             ('s-3', 'o2', 'Fremd', 'Pro', 9900, 'EUR', 'yearly', '2026-05-01');
    INSERT INTO memories (id, organization_id, type, content, confidence, validation_status,
                          source, created_at, supersedes_id)
      VALUES ('m-1', 'o1', 'fact', 'alt', 0.5, 'pending', 'chat', '2026-01-01', NULL),
             ('m-2', 'o1', 'fact', 'neu', 1, 'confirmed', 'chat', '2026-02-01', 'm-1'),
             ('m-3', 'o2', 'fact', 'fremd', 1, 'confirmed', 'chat', '2026-03-01', NULL);
  )sql");
  const std::string olga = token_of("olga@example.test");

  auto payouts = payouts::fetch_cloud_payouts(settings, olga);
  ASSERT_TRUE(payouts) << describe(payouts.error());
  // Four payouts are stored, but p-other belongs to o2 and p-amp to a&b, which leaves p-new and
  // p-old.
  ASSERT_EQ(payouts->size(), 2u);
  // The columns come back under camel-case names and in a fixed order. The insert sets no creation
  // time, so that value is copied from the row itself, and the rest can still be compared as one
  // text.
  EXPECT_EQ((*payouts)[0].dump(),
            R"({"id":"p-new","occurredOn":"2026-02-01","amountCents":200,"currency":"EUR",)"
            R"("source":"manual","customerReference":null,"description":"neu",)"
            R"("status":"confirmed","invoiceId":null,"createdAt":)" +
                Json((*payouts)[0]["createdAt"]).dump() + "}");
  EXPECT_EQ((*payouts)[1]["id"], "p-old");

  auto subscriptions = commerce::fetch_cloud_customer_subscriptions(settings, olga);
  ASSERT_TRUE(subscriptions) << describe(subscriptions.error());
  ASSERT_EQ(subscriptions->size(), 2u);
  EXPECT_EQ((*subscriptions)[0]["id"], "s-2");  // same start: the higher id first
  EXPECT_EQ((*subscriptions)[0]["customerEmail"], nullptr);
  EXPECT_EQ((*subscriptions)[1]["planName"], "Basis");

  auto memories = memory::list_cloud_memories(settings, olga);
  ASSERT_TRUE(memories) << describe(memories.error());
  ASSERT_EQ(memories->size(), 2u);
  // m-2 is dated a month after m-1 and comes first; it also carries the link to the memory it
  // replaces.
  EXPECT_EQ((*memories)[0].id, "m-2");
  EXPECT_EQ((*memories)[0].supersedes_id, "m-1");
  EXPECT_EQ((*memories)[1].validation_status, "pending");

  const auto sent = calls();
  // Three listings give three requests beside the lookups, in the order in which they were called.
  ASSERT_EQ(sent.size(), 3u);
  // The whole target is pinned. The second sort key decides between rows with equal dates, so the
  // order stays the same from call to call.
  EXPECT_EQ(sent[0].target,
            "/rest/v1/payouts?select=id,occurred_on,amount_cents,currency,source,"
            "customer_reference,description,status,invoice_id,created_at&organization_id=eq.o1&"
            "order=occurred_on.desc,id.desc");
  EXPECT_EQ(sent[1].target,
            "/rest/v1/commerce_customer_subscriptions?select=id,customer_name,customer_email,"
            "plan_name,amount_cents,currency,interval,status,source,started_at,created_at&"
            "organization_id=eq.o1&order=started_at.desc,id.desc");
  // Here the tie-break runs by ascending id, unlike the two listings above.
  EXPECT_EQ(sent[2].target,
            "/rest/v1/memories?select=id,type,content,confidence,validation_status,source,"
            "created_at,supersedes_id&organization_id=eq.o1&order=created_at.desc,id.asc");

  // An organisation id never adds a filter of its own.
  backend.clear_requests();
  // The local variable payouts does not hide the namespace, because a name in front of :: is
  // looked up without regard to variables.
  auto amp = payouts::fetch_cloud_payouts(settings, token_of("amy@example.test"));
  ASSERT_TRUE(amp) << describe(amp.error());
  ASSERT_EQ(amp->size(), 1u);
  EXPECT_EQ((*amp)[0]["id"], "p-amp");
  // The & of the id has to travel as %26. Sent raw, "eq.a&b" would end the filter at "a" and start
  // a new parameter named b, and the listing would ask for the wrong organisation.
  EXPECT_NE(calls().at(0).target.find("&organization_id=eq.a%26b&"), std::string::npos);
}

TEST_F(MigrationTargetsTest, TheProfileIsOneUpsertPerUser) {
  const std::string olga = token_of("olga@example.test");
  // The tone comes from the row in the answer, so this also shows that the profile was sent back
  // after writing.
  ASSERT_EQ(profile_upsert(settings, olga), Outcome("ruhig"));
  const auto sent = calls();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].target, "/rest/v1/communication_profiles?on_conflict=user_id");
  // The first preference turns the POST into an upsert on the column named in on_conflict; the
  // second asks for the written row, without which there would be nothing to read the tone from.
  EXPECT_EQ(sent[0].header("Prefer"), "resolution=merge-duplicates,return=representation");
  // Unset fields of the profile are sent as null, while the two empty arguments after it leave no
  // key at all. The difference counts in a merge: a null overwrites the stored column, and a
  // column that is not named keeps its value.
  EXPECT_EQ(sent[0].body,
            R"({"user_id":"user-1","organization_id":"o1","preferred_language":null,)"
            R"("response_length":null,"formality":null,"directness":null,)"
            R"("technical_depth":null,"tone":"ruhig","confidence":1.0,"source":"explicit"})");

  // The same user id is sent with another tone, so this call has to change the existing row.
  auto again = memory::upsert_cloud_communication_profile(
      settings, olga, "user-1", {.formality = "formal", .tone = "klar"}, 1.25, "warm");
  // The first test covers a failed call and the second a missing row; the message keeps the two
  // apart and calls error() just when there is one.
  ASSERT_TRUE(again && *again) << (again ? "no row" : describe(again.error()));
  EXPECT_EQ((*again)->tone, "klar");
  EXPECT_EQ((*again)->voice_speed, 1.25);
  EXPECT_EQ((*again)->confidence, 1.0);
  // Two writes for user-1 leave one row, which a plain insert would not.
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM communication_profiles").dump(),
            R"([{"n":1}])");

  // A stored profile the backend does not show back is still written.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/communication_profiles",
                     .status = 201,
                     .body = "[]",
                     .times = 1});
  auto empty = memory::upsert_cloud_communication_profile(settings, olga, "user-1", {},
                                                          std::nullopt, std::nullopt);
  // The outer result is a success and the inner optional is empty, so a caller must test both
  // before it reads a field.
  ASSERT_TRUE(empty) << describe(empty.error());
  EXPECT_EQ(*empty, std::nullopt);
}

TEST_F(MigrationTargetsTest, MemoryCreateSendsItsActionAndReadsTheAnswer) {
  const std::string olga = token_of("olga@example.test");
  auto created =
      memory::post_memory_create(settings, olga, "fact", "Kaffee schwarz", "local_migration", true);
  ASSERT_TRUE(created) << describe(created.error());
  EXPECT_EQ(created->type, "fact");
  EXPECT_EQ(created->content, "Kaffee schwarz");
  EXPECT_EQ(created->confidence, 1.0);
  // The unfiltered log is used here on purpose, since calls() would hide an organisation lookup.
  const auto sent = backend.requests();
  ASSERT_EQ(sent.size(), 1u);  // no organisation lookup: the token says whose memory it is
  EXPECT_EQ(sent[0].target, "/functions/v1/memory");
  EXPECT_EQ(sent[0].body, R"({"action":"create","type":"fact","content":"Kaffee schwarz",)"
                          R"("source":"local_migration","explicit":true})");
  // The request body names no organisation, yet the row is stored under o1, the one Olga belongs
  // to.
  EXPECT_EQ(backend.query("SELECT organization_id, validation_status FROM memories").dump(),
            R"([{"organization_id":"o1","validation_status":"confirmed"}])");

  // One row gives a status and body for the fault, and the text the caller should get for them.
  struct Case {
    int status;
    const char* body;
    const char* text;
  };
  // The status decides first: 401 asks for a new sign-in even though its body carries the same
  // PGRST202 that means "not set up" with 404. Among the details, "error" wins over "message", so
  // the P0001 body yields "e" and not "m". A 201 whose memory lacks fields counts as unexpected,
  // and a 403 that is not JSON gives the bare text without a detail.
  for (const Case& c : {
           Case{200, R"({"error":"x"})", "Unerwartete Antwort vom Cloud-Dienst."},
           Case{201, R"({"memory":{"id":"m","type":"fact","content":"c","confidence":1}})",
                "Unerwartete Antwort vom Cloud-Dienst."},
           Case{401, R"({"code":"PGRST202"})", "Bitte melde dich erneut an."},
           Case{404, R"({"code":"PGRST202","message":"m"})",
                "Diese Aktion ist auf dem Server noch nicht eingerichtet. Es wurde nichts "
                "geändert."},
           Case{400, R"({"code":"23514","message":"zu lang"})",
                "Vom Cloud-Dienst abgelehnt: zu lang"},
           Case{400, R"({"error":"e","message":"m","code":"P0001"})",
                "Vom Cloud-Dienst abgelehnt: e"},
           Case{502, "Bad Gateway", "Cloud nicht erreichbar. Bitte versuche es später erneut."},
           Case{403, "<html>verboten</html>", "Zugriff verweigert."},
       }) {
    // The fault lasts for one request, so it is used up by the call below and cannot answer in
    // place of the next case.
    backend.add_fault({.method = "POST",
                       .path_prefix = "/functions/v1/memory",
                       .status = c.status,
                       .body = c.body,
                       .times = 1});
    // Comparing with std::unexpected checks in one step that the call failed and that the text is
    // the right one.
    EXPECT_EQ(memory_create(settings, olga), std::unexpected(std::string(c.text)))
        << c.status << " " << c.body;
  }
  // One unreadable row fails the whole listing.
  backend.add_fault({.method = "GET",
                     .path_prefix = "/rest/v1/memories",
                     .status = 200,
                     .body = R"([{"id":"m","type":"fact","content":"c","confidence":1,)"
                             R"("validation_status":null,"source":"s","created_at":"t"}])",
                     .times = 1});
  const Outcome unreadable = memory_list(settings, olga);
  // The row has a null validation_status; had it been skipped or accepted, the outcome would be
  // "0" or "1" instead of an error.
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error(), "Unerwartete Antwort vom Cloud-Dienst.");

  cloud::CloudSettings no_functions = settings;
  // Just the functions address is blanked in the copy, and one space is enough to count as blank.
  // The main address is still set, so this shows that creating a memory depends on the functions
  // address as well.
  no_functions.functions_base_url = " ";
  EXPECT_EQ(memory_create(no_functions, olga),
            std::unexpected(std::string("Cloud-Verbindung ist nicht konfiguriert.")));
}

TEST_F(MigrationTargetsTest, BlankSettingsNoOrganisationAndServerErrorsReachTheCaller) {
  // One row holds a call, the path on which its fault is placed, and the two texts that differ
  // between calls; the text for blank settings is the same for all and stands in the loop.
  struct Case {
    const char* name;
    Call call;
    const char* fault_path;
    const char* server_error;  // the text for a 500 answer {"message":"kaputt"}
    const char* no_organisation;
  };
  const char* const kUnexpected = "Unerwartete Antwort vom Cloud-Dienst.";
  const char* const kNoOrganisation = "Keine eindeutige Organisation für dieses Konto gefunden.";
  // The two memory calls differ from the rest. For a 500 they report that the cloud cannot be
  // reached, where the others report an unexpected answer. Without an organisation the listing
  // reports an unexpected answer, and the create passes on the server's own reason after "Zugriff
  // verweigert".
  const std::vector<Case> cases{
      {"payout insert", payout_insert, "/rest/v1/rpc/", kUnexpected, kNoOrganisation},
      {"lead insert", lead_insert, "/rest/v1/rpc/", kUnexpected, kNoOrganisation},
      {"subscription insert", subscription_insert, "/rest/v1/rpc/", kUnexpected, kNoOrganisation},
      {"shop upsert", shop_upsert, "/rest/v1/rpc/", kUnexpected, kNoOrganisation},
      {"payout list", payout_list, "/rest/v1/payouts", kUnexpected, kNoOrganisation},
      {"subscription list", subscription_list, "/rest/v1/commerce_customer_subscriptions",
       kUnexpected, kNoOrganisation},
      {"profile upsert", profile_upsert, "/rest/v1/communication_profiles", kUnexpected,
       kNoOrganisation},
      {"memory list", memory_list, "/rest/v1/memories",
       "Cloud nicht erreichbar. Bitte versuche es später erneut.",
       "Unerwartete Antwort vom Cloud-Dienst."},
      {"memory create", memory_create, "/functions/v1/memory",
       "Cloud nicht erreichbar. Bitte versuche es später erneut.",
       "Zugriff verweigert: no unique organization"},
  };
  cloud::CloudSettings blank = settings;
  // Whitespace alone counts as blank. The functions address stays set in this copy, so the memory
  // create has to refuse because of the main address.
  blank.supabase_url = " \t";
  const std::string olga = token_of("olga@example.test");
  const std::string nina = token_of("nina@example.test");
  // Each case runs through blank settings, an account without an organisation, and a server error,
  // and the log is cleared before the two steps that count requests.
  for (const Case& c : cases) {
    backend.clear_requests();
    EXPECT_EQ(c.call(blank, olga),
              std::unexpected(std::string("Cloud-Verbindung ist nicht konfiguriert.")))
        << c.name;
    // The full log has to be empty, so blank settings are refused before even the organisation
    // lookup is sent.
    EXPECT_TRUE(backend.requests().empty()) << c.name;

    backend.clear_requests();
    EXPECT_EQ(c.call(settings, nina), std::unexpected(std::string(c.no_organisation))) << c.name;
    // Only the memory function, which finds the organisation itself, is asked without one.
    const bool finds_its_own = std::string_view(c.fault_path) == "/functions/v1/memory";
    // Lookups are not counted here: Nina's calls may ask for her organisation, but they have to
    // stop there instead of sending a write or a listing without one.
    EXPECT_EQ(calls().size(), finds_its_own ? 1u : 0u) << c.name;

    // The prefix does not cover the organisation lookup, so that still succeeds and the 500 meets
    // the call itself. No method is set because the cases mix GET and POST. One use per fault
    // keeps the four cases that share "/rest/v1/rpc/" apart.
    backend.add_fault({.path_prefix = c.fault_path,
                       .status = 500,
                       .body = R"({"message":"kaputt"})",
                       .times = 1});
    EXPECT_EQ(c.call(settings, olga), std::unexpected(std::string(c.server_error))) << c.name;
  }
}

}  // namespace
}  // namespace mirevast::testing
