// The local statement import through the dispatcher, signed in to o1 in the development mode:
// each booking once with its suggested category, identical bookings of one file kept apart, a
// repeated file adding nothing to the same archived original, refused files storing nothing,
// the shipped mode's refusal, an audit entry that cannot be written, the lists, and the
// progress of a long file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <string>

#include "domains/banking/banking_fixture.hpp"
#include "domains/banking/import_progress.hpp"
#include "support/statement_workbooks.hpp"

namespace mirevast::banking {
namespace {

// The tests send commands as a page would and then read the tables directly, so they check both
// the answer and what was stored. The base fixture provides the session, the backend and the
// database.
class BankImportTest : public BankingTest {
 protected:
  void SetUp() override {
    BankingTest::SetUp();
    // Set after the base setup. The local import is refused in the shipped mode, which one test
    // below turns on again.
    state.runtime_mode = runtime::RuntimeMode::development;
  }

  // description/category/confidence/occurrence/cents/direction of every booking, in order.
  std::string bookings() {
    // Each booking becomes one line that ends with its scope, and the lines are joined with
    // semicolons. The left join keeps bookings without a category, shown as "-", so a missing
    // category shows up in the comparison and does not hide the row.
    return live.text(
        "SELECT group_concat(line, ';') FROM (SELECT t.description || '/' || "
        "coalesce(c.name, '-') || '/' || t.category_confidence_pct || '/' || t.occurrence || "
        "'/' || t.amount_cents || '/' || t.direction || '/' || t.scope AS line "
        "FROM bank_transactions t LEFT JOIN transaction_categories c ON c.id = t.category_id "
        "ORDER BY t.id)");
  }

  std::string last_audit_details(const std::string& action) {
    // The highest id is the latest entry, so a second import of the same file is checked by its
    // own entry and not by the first one.
    return live.text("SELECT details_json FROM audit_logs WHERE action = '" + action +
                     "' ORDER BY id DESC LIMIT 1");
  }
};

TEST_F(BankImportTest, EachBookingLandsOnceWithItsCategory) {
  const std::string path = statement("s.csv");
  const Json first = import(path);
  ASSERT_TRUE(first.contains("sourceId")) << first;
  // Fixes the number of fields in the answer, so a field added or dropped is noticed even if no
  // line below names it.
  EXPECT_EQ(first.size(), 12u) << first;
  EXPECT_EQ(first["parsedCount"], 4);
  EXPECT_EQ(first["insertedCount"], 4);
  EXPECT_EQ(first["duplicateCount"], 0);
  EXPECT_EQ(first["latestOccurredOn"], "2024-03-05");
  EXPECT_EQ(first["originalFilename"], "s.csv");
  EXPECT_EQ(first["format"], "csv");
  EXPECT_EQ(first["rowCount"], 4);
  EXPECT_EQ(first["storagePath"],
            (live.data_dir() / ("sources/" + first["sourceId"].get<std::string>())).string());
  // The two coffees are alike in text and amount and are kept apart only by the occurrence, 1 and
  // 2. Amounts are stored as positive cents with a separate direction, so -4.50 becomes 450 and
  // expense.
  EXPECT_EQ(bookings(),
            "Adobe Abo/Software/65/1/1250/expense/cloud:o1;"
            "Kaffee/Sonstiges/20/1/450/expense/cloud:o1;"
            "Kaffee/Sonstiges/20/2/450/expense/cloud:o1;"
            "Kundenzahlung Müller/Revenue/65/1/123400/income/cloud:o1");
  EXPECT_EQ(last_audit_details("bank_statement_imported"),
            R"({"rowCount":4,"inserted":4,"duplicatesSkipped":0})");
  // The original is archived, its table text read once the import has answered.
  ASSERT_TRUE(statements_read());
  EXPECT_EQ(live.text("SELECT s.original_filename || '/' || o.origin || '/' || s.state "
                      "FROM sources s JOIN source_origins o ON o.source_id = s.id"),
            "s.csv/modul:banking/extracted");
  // The ids are kept to compare after the second import, when newly written passages would be
  // expected to show up as a different list.
  const std::string passages = live.text("SELECT group_concat(id) FROM source_passages");
  EXPECT_FALSE(passages.empty());

  const Json again = import(path);
  // The same bytes give the same text: it is not read and indexed again.
  ASSERT_TRUE(statements_read());
  EXPECT_EQ(live.text("SELECT group_concat(id) FROM source_passages"), passages);
  EXPECT_EQ(again["insertedCount"], 0);
  EXPECT_EQ(again["duplicateCount"], 4);
  // The same bytes lead to the same archived source, while the import itself is a new record with
  // its own id. That is why the counts below are two imports but one source.
  EXPECT_EQ(again["sourceId"], first["sourceId"]);
  EXPECT_NE(again["id"], first["id"]);
  EXPECT_EQ(count("bank_imports"), 2);
  EXPECT_EQ(count("bank_transactions"), 4);
  EXPECT_EQ(count("sources"), 1);
  EXPECT_EQ(last_audit_details("bank_statement_imported"),
            R"({"rowCount":4,"inserted":0,"duplicatesSkipped":4})");

  // A later statement that overlaps: only the new booking and the third coffee are added.
  const Json overlap = import(
      statement("april.csv",
                "Datum,Beschreibung,Betrag\n2024-03-01,Kaffee,-4.50\n2024-03-01,Kaffee,-4.50\n"
                "2024-03-01,Kaffee,-4.50\n2024-04-02,Miete Büro,-800\n"));
  // Of the three coffees in this file, occurrences 1 and 2 are already stored and count as
  // duplicates. The third coffee and the rent are new, which makes two of each.
  EXPECT_EQ(overlap["insertedCount"], 2);
  EXPECT_EQ(overlap["duplicateCount"], 2);
  EXPECT_EQ(overlap["latestOccurredOn"], "2024-04-02");

  const Json imports = call("list_bank_imports");
  ASSERT_EQ(imports.size(), 3u) << imports;
  EXPECT_EQ(imports[0].size(), 8u);
  const Json categories = call("list_transaction_categories");
  ASSERT_EQ(categories.size(), 11u) << categories;
  // The id is taken from the answer itself, so only the other fields are fixed and the test does
  // not depend on how the rows were numbered.
  EXPECT_EQ(categories[0], (Json{{"id", categories[0]["id"]},
                                 {"organizationId", 1},
                                 {"name", "Büro"},
                                 {"isSystemDefault", 1}}));
}

TEST_F(BankImportTest, AWorkbookAndTheSameCsvAreOneStatement) {
  // Cells of type "s" hold an index into the shared strings: 0 to 2 are the headings, 3 and 4 the
  // two descriptions. The dates are day numbers with a style, 45352 for 2024-03-01 and 45356 for
  // 2024-03-05.
  const testing::WorkbookSpec workbook{
      .sheet_data =
          R"(<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c></row>)"
          R"(<row><c s="1"><v>45352</v></c><c t="s"><v>3</v></c><c><v>-4.5</v></c></row>)"
          R"(<row><c s="1"><v>45356</v></c><c t="s"><v>4</v></c><c><v>1234</v></c></row>)",
      .shared_strings = {"<t>Datum</t>", "<t>Beschreibung</t>", "<t>Betrag</t>", "<t>Kaffee</t>",
                         "<t>Kundenzahlung Müller</t>"}};
  const Json excel = import(statement("auszug.xlsx", testing::statement_workbook(workbook)));
  EXPECT_EQ(excel["format"], "xlsx") << excel;
  EXPECT_EQ(excel["insertedCount"], 2);
  // The same two bookings are written differently here: dates as text, and an amount with a
  // decimal comma, in quotes because the comma also separates the columns. "-4,50" has to give the
  // same cents as the workbook's -4.5.
  const Json csv = import(statement(
      "auszug.csv",
      "Datum,Beschreibung,Betrag\n2024-03-01,Kaffee,\"-4,50\"\n2024-03-05,Kundenzahlung Müller,"
      "1234\n"));
  EXPECT_EQ(csv["insertedCount"], 0) << csv;
  EXPECT_EQ(csv["duplicateCount"], 2);
  // Bookings are matched by their content but originals by their bytes, so the second file is
  // archived although it adds no booking.
  EXPECT_EQ(count("sources"), 2);
}

TEST_F(BankImportTest, ARefusedFileStoresNothing) {
  const std::pair<std::string, std::string> cases[] = {
      {"a.txt", "Nicht unterstütztes Format: .txt (nur .csv oder .xlsx werden unterstützt)."},
      {"semikolon.csv", "Spalte \"date/datum\" wurde in der Kopfzeile nicht gefunden."},
      {"tag.csv", "Spalte \"date/datum\" wurde in der Kopfzeile nicht gefunden."},
      {"ohne-datum.csv", "Spalte \"date/datum\" wurde in der Kopfzeile nicht gefunden."},
      {"datum.csv", "Zeile 2: Ungültiges Datum \"2024-13-45\" (erwartet YYYY-MM-DD)."},
      {"inf.csv", "Zeile 2: Betrag \"inf\" konnte nicht gelesen werden."},
  };
  // The text file holds a valid statement, so only its ending can cause the refusal. The row
  // numbers in the messages count the heading as row 1, so the first booking is in row 2. "inf" is
  // a word that many number parsers accept, but it is no amount.
  const std::map<std::string, std::string> bytes = {
      {"a.txt", std::string(kStatementCsv)},
      {"semikolon.csv", "Buchungsdatum;Verwendungszweck;Betrag\n"},
      {"tag.csv", "Buchungstag,Beschreibung,Betrag\n2024-03-01,Kaffee,-4.50\n"},
      {"ohne-datum.csv", "Beschreibung,Betrag\nKaffee,-4.50\n"},
      {"datum.csv", "Datum,Beschreibung,Betrag\n2024-13-45,Kaffee,-4.50\n"},
      {"inf.csv", "Datum,Beschreibung,Betrag\n2024-03-01,Kaffee,inf\n"},
  };
  for (const auto& [name, message] : cases) {
    EXPECT_EQ(import(statement(name, bytes.at(name))), (Json{{"message", message}})) << name;
    // The cloud import has to refuse the same file with the same words, so a user gets one answer
    // whichever way the import goes.
    EXPECT_EQ(import_cloud(statement(name, bytes.at(name))), (Json{{"message", message}})) << name;
  }
  EXPECT_EQ(count("bank_imports"), 0);
  EXPECT_EQ(count("bank_transactions"), 0);
  EXPECT_EQ(count("sources"), 0);
  EXPECT_EQ(count("audit_logs"), 0);
  // The file is checked before it is sent: none of the refused cloud imports may have reached a
  // banking address of the backend.
  for (const auto& request : backend.requests()) {
    EXPECT_EQ(request.target.find("banking"), std::string::npos) << request.target;
  }
}

TEST_F(BankImportTest, TheShippedModeRefusesTheLocalImport) {
  // Overrides the development mode from SetUp for this test only.
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  const Json refused = import(statement("s.csv"));
  EXPECT_EQ(refused, (Json{{"message",
                            "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive "
                            "Cloud-Verbindung für Geschäftsdaten. Lokale Daten sind hier nur ein "
                            "Lesecache — bitte melde dich an, um zu schreiben."}}));
  EXPECT_EQ(count("bank_imports"), 0);
  EXPECT_EQ(count("sources"), 0);
  // Here the refusal itself is recorded, unlike a file that cannot be read, which leaves no audit
  // entry.
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs WHERE action = "
                         "'local_business_write_blocked' AND entity_type = 'banking'"),
            1);
}

// A session kept in the keyring while the profile lost its cloud address (a reset data folder,
// an older backup restored) belongs to no backend the program knows: the user counts as signed
// out, the import goes to this device's own records, and the session waits for the address.
TEST_F(BankImportTest, ASessionWithoutACloudAddressCountsAsSignedOut) {
  // Empties the cloud settings while the session stays in the keyring.
  point_settings_at("", "");
  EXPECT_EQ(call("get_cloud_session_status"),
            (Json{{"authenticated", false}, {"email", nullptr}, {"cloudEnabled", true}}));
  const Json imported = import(statement("s.csv"));
  EXPECT_EQ(imported["insertedCount"], 4) << imported;
  // The scope is "local" here, where the signed-in import above stores "cloud:o1".
  EXPECT_EQ(live.text("SELECT group_concat(DISTINCT scope) FROM bank_transactions"), "local");
  // Counting as signed out must not delete the session, and no request may go out with it.
  EXPECT_TRUE(entry_present());
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(BankImportTest, AnAuditEntryThatCannotBeWrittenLeavesTheImportStanding) {
  // The trigger makes SQLite reject only the entry for this import, so other audit entries could
  // still be written.
  live.exec(
      "CREATE TRIGGER refuse_import_audit BEFORE INSERT ON audit_logs "
      "WHEN new.action = 'bank_statement_imported' BEGIN SELECT RAISE(ABORT, 'full'); END");
  // The answer is that of a normal import. The failed entry neither turns it into an error nor
  // takes the stored bookings back.
  const Json imported = import(statement("s.csv"));
  EXPECT_EQ(imported["insertedCount"], 4) << imported;
  EXPECT_EQ(count("bank_transactions"), 4);
  EXPECT_EQ(count("audit_logs"), 0);
}

// Also listed as running while it runs, for a page opened meanwhile, and announced to every
// page once it is over.
TEST_F(BankImportTest, ALongFileTellsItsProgressAtMostFourTimesASecond) {
  std::string csv = "Datum,Beschreibung,Betrag\n";
  // Each description carries its own number, so no two bookings are alike and all 20000 must be
  // inserted, although dates and amounts repeat.
  for (int i = 0; i < 20000; ++i) {
    csv += "2024-03-" + std::string(i % 2 == 0 ? "01" : "02") + ",Buchung " + std::to_string(i) +
           ",-1." + std::to_string(i % 100) + "\n";
  }
  // The import runs on a second thread so that this one can ask for running imports meanwhile. The
  // text it reads by reference lives until the test ends.
  auto importing =
      std::async(std::launch::async, [&] { return import(statement("lang.csv", csv)); });
  Json running = Json::array();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Asks about every 5 milliseconds until the import is seen or has finished. If it finished
  // unseen, the size check below fails, and the deadline keeps a stuck import from looping here
  // for ever.
  while (running.empty() &&
         importing.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    running = commands.call("list_running_bank_imports");
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
  }
  ASSERT_EQ(running.size(), 1U) << "seen while the import ran";
  EXPECT_EQ(running[0]["file"], "lang.csv");
  EXPECT_LE(running[0]["done"].get<std::int64_t>(), running[0]["total"].get<std::int64_t>());
  const Json imported = importing.get();
  ASSERT_EQ(imported["insertedCount"], 20000) << imported;
  // The entry must be gone by the time the answer has arrived, or a page opened later would show
  // an import that is over.
  EXPECT_EQ(commands.call("list_running_bank_imports"), Json::array());

  auto sent = events->sent();
  ASSERT_FALSE(sent.empty());
  // The announcement to all pages comes last, after the final progress. It is taken off the list
  // so that everything left must be a progress event.
  EXPECT_EQ(sent.back().name, "mirevast://domain-changed");
  EXPECT_EQ(sent.back().payload, (Json{{"domains", {"banking"}}}));
  sent.pop_back();
  // Progress is tracked for each phase on its own, because saving begins its count anew after
  // reading. An unseen phase starts at 0 in the map.
  std::map<std::string, std::int64_t> done_by_phase;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].name, kImportProgressEvent);
    const Json& payload = sent[i].payload;
    EXPECT_EQ(payload["file"], "lang.csv");
    EXPECT_EQ(payload["total"], 20000) << payload;
    const std::string phase = payload["phase"];
    EXPECT_TRUE(phase == "reading" || phase == "saving") << payload;
    const std::int64_t done = payload["done"];
    EXPECT_GE(done, done_by_phase[phase]) << payload;
    done_by_phase[phase] = done;
    // Compares each event with the one four places before it: event 4 must come at least a second
    // after event 0, and event 5 after event 1. So no five events in a row fit into less than a
    // second.
    if (i >= 4) {
      EXPECT_GE(sent[i].at - sent[i - 4].at, std::chrono::seconds(1)) << i;
    }
  }
  // The last progress must report the full count even if the rate limit held back events before
  // it, or a page would stop short of the end.
  EXPECT_EQ(sent.back().payload,
            (Json{{"file", "lang.csv"}, {"phase", "saving"}, {"done", 20000}, {"total", 20000}}));
}

}  // namespace
}  // namespace mirevast::banking
