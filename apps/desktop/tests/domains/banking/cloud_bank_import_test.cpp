// The statement import into the hosted backend, signed in to o1 in the shipped mode: the
// categories read, then one call with the bookings, their identities and the statement's
// fingerprint; the backend's outcome passed on; a repeated or reordered statement recognised;
// a long statement sent in pages, and one cut off in the middle listed as unfinished until its
// repeat finishes it; the refusals of a signed-out user and of a reply that is no outcome; and
// the hosted lists.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "domains/banking/banking_fixture.hpp"
#include "domains/banking/statement/statement_pages.hpp"
#include "domains/banking/unfinished_cloud_imports.hpp"

namespace mirevast::banking {
namespace {

constexpr std::string_view kFingerprint =
    "cb1181fc30277d348460932c92dc54a260be537d28dd5ce17622fbac3b650f1f";

class CloudBankImportTest : public BankingTest {
 protected:
  void SetUp() override {
    BankingTest::SetUp();
    state.runtime_mode = runtime::RuntimeMode::production_cloud;
  }

  // Every request but the organisation lookup, as "METHOD path".
  std::vector<std::string> banking_requests() {
    std::vector<std::string> seen;
    for (const auto& request : backend.requests()) {
      if (request.path() != "/rest/v1/organization_members") {
        seen.push_back(request.method + " " + request.path());
      }
    }
    return seen;
  }

  Json import_body() {
    Json body;
    for (const auto& request : backend.requests()) {
      if (request.path() == "/rest/v1/rpc/create_banking_import") {
        body = Json::parse(request.body);
      }
    }
    return body;
  }

  // Two full pages and a part of a third, each booking with a bank entry reference of its own.
  std::string long_statement() {
    std::string csv = "Datum,Beschreibung,Betrag,Transaktions-ID\n";
    for (std::size_t i = 0; i < kLongRows; ++i) {
      csv += "2024-03-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28) +
             ",Buchung " + std::to_string(i) + ",-" + std::to_string(1 + i % 90) + ".00,T" +
             std::to_string(i) + "\n";
    }
    return statement("lang.csv", csv);
  }

  static constexpr std::size_t kLongRows = 2 * kImportPageRows + 500;

  std::int64_t hosted_bookings() {
    return backend.query("SELECT count(*) AS n FROM banking_transactions")[0]["n"]
        .get<std::int64_t>();
  }

  std::string category_id(const std::string& name) {
    const Json rows = backend.query(
        "SELECT id FROM banking_transaction_categories WHERE organization_id = 'o1' AND name = ?",
        {name});
    return rows.empty() ? std::string() : rows[0]["id"].get<std::string>();
  }
};

TEST_F(CloudBankImportTest, OneCallCarriesTheStatementAndTheOutcomeComesBack) {
  // A category whose name differs only in case is not the suggested one.
  backend.execute(
      "UPDATE banking_transaction_categories SET name = 'revenue' WHERE name = 'Revenue'");
  const Json imported = import_cloud(statement("s.csv"));
  ASSERT_TRUE(imported.contains("importId")) << imported;
  EXPECT_EQ(imported, (Json{{"importId", imported["importId"]},
                            {"alreadyImported", false},
                            {"rowCount", 4},
                            {"inserted", 4},
                            {"duplicatesSkipped", 0},
                            {"provenDuplicates", 0},
                            {"inferredDuplicates", 0},
                            {"needsDecision", 0},
                            {"accountStated", false},
                            {"latestOccurredOn", "2024-03-05"}}));
  EXPECT_EQ(banking_requests(),
            (std::vector<std::string>{"GET /rest/v1/banking_transaction_categories",
                                      "POST /rest/v1/rpc/create_banking_import"}));

  const Json body = import_body();
  EXPECT_EQ(body.size(), 6u) << body;
  EXPECT_EQ(body["org_id"], "o1");
  EXPECT_EQ(body["p_original_filename"], "s.csv");
  EXPECT_EQ(body["p_format"], "csv");
  EXPECT_EQ(body["p_statement_fingerprint"], kFingerprint);
  // The archive's name for the original, not a path of this computer.
  EXPECT_EQ(body["p_storage_path"], "sources/" + live.text("SELECT id FROM sources"));
  const Json& bookings = body["p_transactions"];
  ASSERT_EQ(bookings.size(), 4u);
  EXPECT_EQ(bookings[0], (Json{{"occurredOn", "2024-03-01"},
                               {"description", "Adobe Abo"},
                               {"amountCents", 1250},
                               {"direction", "expense"},
                               {"categoryId", category_id("Software")},
                               {"categoryConfidencePct", 65},
                               {"bookingIdentity", "ref:|A1"},
                               {"accountKey", ""}}));
  EXPECT_EQ(bookings[1]["bookingIdentity"], "pos:|2024-03-01|Kaffee|450|out||#0");
  EXPECT_EQ(bookings[2]["bookingIdentity"], "pos:|2024-03-01|Kaffee|450|out||#1");
  EXPECT_EQ(bookings[2]["categoryId"], category_id("Sonstiges"));
  EXPECT_EQ(bookings[3]["direction"], "income");
  EXPECT_EQ(bookings[3]["categoryId"], nullptr);
  EXPECT_EQ(bookings[3]["categoryConfidencePct"], 65);

  EXPECT_EQ(live.text("SELECT details_json FROM audit_logs WHERE action = "
                      "'bank_statement_imported_cloud'"),
            R"({"rowCount":4,"inserted":4,"duplicatesSkipped":0,"provenDuplicates":0,)"
            R"("inferredDuplicates":0,"needsDecision":0,"accountStated":false,)"
            R"("alreadyImported":false})");
  EXPECT_EQ(count("bank_imports"), 0);  // nothing of the bookings is kept locally

  const Json listed = call("list_cloud_bank_imports");
  ASSERT_EQ(listed.size(), 1u) << listed;
  EXPECT_EQ(listed[0]["id"], imported["importId"]);
  EXPECT_EQ(listed[0]["rowCount"], 4);
  EXPECT_EQ(listed[0]["storagePath"], body["p_storage_path"]);
  const Json categories = call("list_cloud_transaction_categories");
  ASSERT_EQ(categories.size(), 11u) << categories;
  EXPECT_EQ(categories[0]["name"], "Büro");
  EXPECT_EQ(categories[0]["isSystemDefault"], true);
}

TEST_F(CloudBankImportTest, UnderARowCapOfTwoEveryCategoryAndEveryImportIsRead) {
  backend.set_max_rows(2);
  // "Software" and "Sonstiges" sort eighth and ninth of the eleven categories.
  ASSERT_EQ(import_cloud(statement("s.csv"))["inserted"], 4);
  const Json bookings = import_body()["p_transactions"];
  ASSERT_EQ(bookings.size(), 4u);
  EXPECT_EQ(bookings[0]["categoryId"], category_id("Software"));
  EXPECT_EQ(bookings[2]["categoryId"], category_id("Sonstiges"));
  ASSERT_EQ(import_cloud(statement(
                "april.csv", "Datum,Beschreibung,Betrag\n2024-04-02,Miete,-800\n"))["inserted"],
            1);
  ASSERT_EQ(import_cloud(statement(
                "mai.csv", "Datum,Beschreibung,Betrag\n2024-05-02,Miete,-800\n"))["inserted"],
            1);

  const Json categories = call("list_cloud_transaction_categories");
  ASSERT_EQ(categories.size(), 11u) << categories;
  EXPECT_EQ(categories[10]["name"], "Transport");
  const Json imports = call("list_cloud_bank_imports");
  std::set<std::string> names;
  for (const Json& listed : imports) {
    names.insert(listed["originalFilename"].get<std::string>());
  }
  EXPECT_EQ(names, (std::set<std::string>{"april.csv", "mai.csv", "s.csv"})) << imports;
}

TEST_F(CloudBankImportTest, ARepeatedOrReorderedStatementIsRecognised) {
  ASSERT_EQ(import_cloud(statement("s.csv"))["inserted"], 4);
  const Json reordered = import_cloud(
      statement("umgestellt.csv",
                "Transaktions-ID,Betrag,Beschreibung,Datum\nK9,\"1.234,00\",Kundenzahlung Müller,"
                "2024-03-05\n,-4.50,Kaffee,2024-03-01\nA1,-12.50,Adobe Abo,2024-03-01\n"
                ",-4.50,Kaffee,2024-03-01\n"));
  EXPECT_EQ(import_body()["p_statement_fingerprint"], kFingerprint);
  EXPECT_EQ(reordered["alreadyImported"], true) << reordered;
  EXPECT_EQ(reordered["inserted"], 0);

  // An overlapping statement: the known bookings are told apart from the new one.
  const Json overlap = import_cloud(
      statement("april.csv",
                "Datum,Beschreibung,Betrag,Transaktions-ID\n2024-03-01,Adobe Abo,-12.50,A1\n"
                "2024-03-01,Kaffee,-4.50,\n2024-04-02,Miete,-800,M4\n"));
  EXPECT_EQ(overlap["alreadyImported"], false) << overlap;
  EXPECT_EQ(overlap["inserted"], 1);
  EXPECT_EQ(overlap["provenDuplicates"], 1);
  EXPECT_EQ(overlap["inferredDuplicates"], 1);
  EXPECT_EQ(overlap["latestOccurredOn"], "2024-04-02");
}

TEST_F(CloudBankImportTest, ALongStatementGoesInPagesIntoOneImport) {
  // One booking is there already, with a category the user chose for it.
  ASSERT_EQ(import_cloud(statement("eins.csv",
                                   "Datum,Beschreibung,Betrag,Transaktions-ID\n"
                                   "2024-03-28,Buchung 4003,-44.00,T4003\n"))["inserted"],
            1);
  backend.execute("UPDATE banking_transactions SET category_confidence_pct = 100");
  backend.clear_requests();

  const Json imported = import_cloud(long_statement());
  ASSERT_TRUE(imported.contains("importId")) << imported;
  EXPECT_EQ(banking_requests(), (std::vector<std::string>{
                                    "GET /rest/v1/banking_transaction_categories",
                                    "POST /rest/v1/rpc/create_banking_import",
                                    "POST /rest/v1/banking_transactions",
                                    "POST /rest/v1/banking_transactions",
                                    "PATCH /rest/v1/banking_imports",
                                }));
  EXPECT_EQ(import_body()["p_transactions"].size(), kImportPageRows);
  EXPECT_EQ(imported["rowCount"], kLongRows);
  EXPECT_EQ(imported["inserted"], kLongRows - 1);
  EXPECT_EQ(imported["duplicatesSkipped"], 1);
  EXPECT_EQ(imported["provenDuplicates"], 1);
  EXPECT_EQ(imported["alreadyImported"], false);
  EXPECT_EQ(hosted_bookings(), static_cast<std::int64_t>(kLongRows));
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM banking_transactions WHERE bank_import_id = ?",
                          {imported["importId"]})[0]["n"],
            kLongRows - 1);
  // The backend gives each row written in a page its id, as to those of the function.
  EXPECT_EQ(
      backend.query("SELECT count(*) AS n FROM banking_transactions WHERE id IS NULL")[0]["n"], 0);
  // The booking held before is left as it was, not merged over.
  EXPECT_EQ(backend.query("SELECT category_confidence_pct AS p FROM banking_transactions "
                          "WHERE booking_identity = 'ref:|T4003'")[0]["p"],
            100);
  const Json listed = call("list_cloud_bank_imports");
  ASSERT_EQ(listed.size(), 2u) << listed;
  EXPECT_EQ(listed[0]["rowCount"], kLongRows);
}

TEST_F(CloudBankImportTest, AStatementCutOffBetweenPagesIsFinishedByItsRepeat) {
  // The second page is written, but its answer never arrives: as when the program is killed.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/banking_transactions",
                     .action = testing::FaultAction::serve_then_cut,
                     .times = 1});
  const std::string path = long_statement();
  EXPECT_EQ(import_cloud(path).value("message", ""), std::string(cloud::kCloudUnreachableText));
  // What stands shows fewer rows than the statement and is listed as unfinished, also to the
  // next run, which holds no import: it does not pass for a whole import.
  const Json cut = call("list_cloud_bank_imports");
  ASSERT_EQ(cut.size(), 1u) << cut;
  EXPECT_LT(cut[0]["rowCount"].get<std::int64_t>(), static_cast<std::int64_t>(kLongRows));
  EXPECT_EQ(cut[0]["incomplete"], true);
  EXPECT_EQ(hosted_bookings(), static_cast<std::int64_t>(2 * kImportPageRows));
  EXPECT_EQ(live.text("SELECT scope || ' ' || import_id FROM unfinished_cloud_bank_imports"),
            "cloud:o1 " + cut[0]["id"].get<std::string>());

  const Json finished = import_cloud(path);
  EXPECT_EQ(finished["alreadyImported"], true) << finished;
  EXPECT_EQ(finished["importId"], cut[0]["id"]);
  EXPECT_EQ(finished["rowCount"], kLongRows);
  EXPECT_EQ(finished["inserted"], 500);
  EXPECT_EQ(finished["duplicatesSkipped"], 2 * kImportPageRows);
  EXPECT_EQ(hosted_bookings(), static_cast<std::int64_t>(kLongRows));
  const Json whole = call("list_cloud_bank_imports");
  EXPECT_EQ(whole[0]["rowCount"], kLongRows);
  EXPECT_EQ(whole[0]["incomplete"], false);
  EXPECT_EQ(count("unfinished_cloud_bank_imports"), 0);

  // Once whole, a repeat sends no booking beyond the first page.
  backend.clear_requests();
  const Json again = import_cloud(path);
  EXPECT_EQ(again["inserted"], 0) << again;
  EXPECT_EQ(again["duplicatesSkipped"], kLongRows);
  EXPECT_EQ(banking_requests(), (std::vector<std::string>{
                                    "GET /rest/v1/banking_transaction_categories",
                                    "POST /rest/v1/rpc/create_banking_import",
                                    "GET /rest/v1/banking_imports",
                                }));
}

// An import whose later pages go is this run's own and not cut off; let go unfinished it is, and
// only for its account.
TEST_F(CloudBankImportTest, AnImportBeingSentIsNotListedAsCutOff) {
  {
    UnfinishedImport sending(state, "cloud:o1");
    sending.begin_later_pages("imp-1");
    EXPECT_EQ(cut_off_cloud_imports(state, "cloud:o1"), std::set<std::string>{});
    UnfinishedImport twice(state, "cloud:o1");
    twice.begin_later_pages("imp-1");
  }
  EXPECT_EQ(cut_off_cloud_imports(state, "cloud:o1"), std::set<std::string>{"imp-1"});
  EXPECT_EQ(cut_off_cloud_imports(state, "cloud:o2"), std::set<std::string>{});
  UnfinishedImport(state, "cloud:o1").finished("imp-1");
  EXPECT_EQ(cut_off_cloud_imports(state, "cloud:o1"), std::set<std::string>{});
}

TEST_F(CloudBankImportTest, ASignedOutUserSendsNothing) {
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  EXPECT_EQ(import_cloud(statement("s.csv")),
            (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_EQ(call("list_cloud_bank_imports"), Json(nullptr));
  EXPECT_TRUE(backend.requests().empty());
  EXPECT_EQ(count("sources"), 0);
}

TEST_F(CloudBankImportTest, AReplyThatIsNoOutcomeIsRefused) {
  const std::string cases[] = {
      R"([{"importId":"i1","alreadyImported":false,"rowCount":4,"inserted":4,)"
      R"("duplicatesSkipped":0}])",
      R"({"importId":"i1","alreadyImported":false,"rowCount":4,"inserted":4})",
      R"({"importId":"i1","alreadyImported":false,"rowCount":4,"inserted":4,)"
      R"("duplicatesSkipped":0,"needsDecision":null})",
      R"({"importId":"i1","importId":"i2","alreadyImported":false,"rowCount":4,"inserted":4,)"
      R"("duplicatesSkipped":0})",
  };
  for (const std::string& body : cases) {
    backend.clear_faults();
    backend.add_fault(
        {.method = "POST", .path_prefix = "/rest/v1/rpc/create_banking_import", .body = body});
    const std::string message = import_cloud(statement("s.csv")).value("message", "");
    // The reader's complaint goes to the log; the user reads the fixed text.
    EXPECT_EQ(message, "Unerwartete Antwort vom Cloud-Dienst.") << body;
  }
  // The four later keys may be missing.
  backend.clear_faults();
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/create_banking_import",
                     .body = R"({"importId":"i1","alreadyImported":true,"rowCount":4,)"
                             R"("inserted":0,"duplicatesSkipped":4})"});
  const Json older = import_cloud(statement("s.csv"));
  EXPECT_EQ(older["provenDuplicates"], 0) << older;
  EXPECT_EQ(older["accountStated"], false);
  EXPECT_EQ(older["alreadyImported"], true);
  EXPECT_EQ(older.size(), 10u);
}

TEST_F(CloudBankImportTest, AnAuditEntryThatCannotBeWrittenLeavesTheImportStanding) {
  live.exec(
      "CREATE TRIGGER refuse_import_audit BEFORE INSERT ON audit_logs "
      "WHEN new.action = 'bank_statement_imported_cloud' BEGIN SELECT RAISE(ABORT, 'x'); END");
  EXPECT_EQ(import_cloud(statement("s.csv"))["inserted"], 4);
  EXPECT_EQ(count("audit_logs"), 0);
}

}  // namespace
}  // namespace mirevast::banking
