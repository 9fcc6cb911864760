// Local invoices through the real programs, signed in to organisation o1 at the loopback hosted
// backend: the development build issues them (also many at once, each with a number of its
// own), the shipped build refuses the local write and the documents with an audit row each.
// Neither build books an invoice, locally or in the cloud, before the issuer is set in the
// settings, and the invoice booked once it is names the tax number on its PDF.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "support/hosted/commerce_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/program_script.hpp"
#include "support/started_profile.hpp"

namespace mirevast::invoicing {
namespace {

constexpr const char* kOlga = "olga@example.test";
constexpr const char* kPassword = "passwort-olga";

const Json kInvoice = {
    {"customerName", "  Müller  "},
    {"customerAddress", "Hauptstraße 1\n12345 Berlin"},
    {"issuedOn", "2025-03-20"},
    {"taxRateBp", 1900},
    {"items", Json::parse(R"([["Beratung", 3, 1250, 1900], ["Porto", 1, 150, 700]])")},
    {"currency", "EUR"}};

class InvoiceProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
    }
    backend.add_organization("o1", "Erste GmbH");
    backend.add_membership(backend.add_user({.email = kOlga, .password = kPassword}), "o1");
    testing::serve_commerce_invoices(backend);
  }

  // A started profile of the program, signed in as Olga, with a payment term of 14 days and,
  // unless told otherwise, the issuer an invoice needs.
  void start(testing::Program program, bool with_issuer = true) {
    started.emplace(program);
    started->with_database([with_issuer](sqlite3* db) {
      InvoiceSettings settings;
      settings.payment_terms_days = 14;
      if (with_issuer) {
        settings.issuer_name = "Erste GmbH";
        settings.issuer_address = "Hafenweg 2";
        settings.issuer_postal_code = "20095";
        settings.issuer_city = "Hamburg";
        settings.issuer_tax_number = "12/345/67890";
      }
      ASSERT_TRUE(store_invoice_settings(db, settings));
    });
    const testing::ProgramResult signed_in =
        run_script(testing::sign_in_lines(backend, kOlga, kPassword));
    ASSERT_EQ(signed_in.exit_code, 0) << signed_in.out;
  }

  testing::ProgramResult run_script(const std::vector<std::string>& lines) {
    return testing::run_script(started->profile(), lines);
  }

  std::int64_t count(const std::string& sql) {
    std::int64_t value = -1;
    started->with_database([&](sqlite3* db) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
      if (sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
      }
      sqlite3_finalize(stmt);
    });
    return value;
  }

  testing::HostedBackend backend;
  std::optional<testing::StartedProfile> started;
};

TEST_F(InvoiceProgramTest, TheDevelopmentBuildIssuesTheInvoice) {
  start(testing::Program::development);
  const testing::ProgramResult result =
      testing::run_program(started->profile(), {"call", "create_invoice", kInvoice.dump()});
  ASSERT_EQ(result.exit_code, 0) << result.out;
  const Json invoice = Json::parse(result.out);
  EXPECT_EQ(invoice.size(), 28u);
  EXPECT_EQ(invoice["invoiceNumber"], "2025-001");
  EXPECT_EQ(invoice["customerName"], "  Müller  ");  // stored as given
  EXPECT_EQ(invoice["scope"], "cloud:o1");
  EXPECT_EQ(invoice["subtotalCents"], 3900);
  EXPECT_EQ(invoice["taxCents"], 724);
  EXPECT_EQ(invoice["totalCents"], 4624);
  EXPECT_EQ(invoice["dueOn"], "2025-04-03");
  EXPECT_EQ(invoice["serviceDateFrom"], "2025-03-20");
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'invoice_created'"), 1);
}

TEST_F(InvoiceProgramTest, ConcurrentCallsTakeConsecutiveNumbers) {
  start(testing::Program::development);
  constexpr int kCalls = 50;
  const std::vector<std::string> lines(kCalls, "after 0 create_invoice " + kInvoice.dump());
  const testing::ProgramResult result = run_script(lines);
  ASSERT_EQ(result.exit_code, 0) << result.out;

  std::set<std::string> numbers;
  std::istringstream out(result.out);
  for (std::string line; std::getline(out, line);) {
    constexpr std::string_view kAnswer = "answer create_invoice ";
    if (line.starts_with(kAnswer)) {
      numbers.insert(Json::parse(line.substr(kAnswer.size()))["invoiceNumber"]);
    }
  }
  ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kCalls)) << result.out;
  EXPECT_EQ(*numbers.begin(), "2025-001");
  EXPECT_EQ(*numbers.rbegin(), "2025-050");
  EXPECT_EQ(count("SELECT count(*) FROM invoices"), kCalls);
}

TEST_F(InvoiceProgramTest, TheShippedBuildRefusesTheLocalWrite) {
  start(testing::Program::shipped);
  const testing::ProgramResult result =
      testing::run_program(started->profile(), {"call", "create_invoice", kInvoice.dump()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(Json::parse(result.out),
            (Json{{"message",
                   "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive "
                   "Cloud-Verbindung für Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache "
                   "— bitte melde dich an, um zu schreiben."},
                  {"code", "write_refused"}}));
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'local_business_write_blocked' "
                  "AND entity_type = 'commerce' AND risk_level = 'high' AND result = 'denied'"),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM invoices"), 0);
}

TEST_F(InvoiceProgramTest, TheShippedBuildRefusesTheDocumentsAndStillTellsWhatIsMissing) {
  start(testing::Program::shipped, false);
  started->with_database([](sqlite3* db) {
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO invoices (id, organization_id, invoice_number, issued_on, "
                           "customer_name, subtotal_cents, tax_cents, total_cents, status, scope) "
                           "VALUES (7, 1, '2025-001', '2025-03-20', 'Kunde', 1000, 190, 1190, "
                           "'issued', 'cloud:o1');"
                           "INSERT INTO invoice_items (invoice_id, description, quantity, "
                           "unit_price_cents, line_total_cents, tax_rate_bp) VALUES (7, 'A', 1, "
                           "1000, 1000, 1900);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  });
  const std::string id = R"({"invoiceId":7})";
  const testing::ProgramResult result =
      run_script({"generate_invoice_pdf " + id, "generate_invoice_xrechnung " + id,
                  "check_xrechnung_readiness " + id});
  const std::string refusal = Json{
      {"message",
       "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für "
       "Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um "
       "zu schreiben."}}.dump();
  EXPECT_NE(result.out.find("error generate_invoice_pdf " + refusal + "\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("error generate_invoice_xrechnung " + refusal + "\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(R"(answer check_xrechnung_readiness [{"field":"issuerName")"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'local_business_write_blocked'"),
            2);
  EXPECT_FALSE(std::filesystem::exists(started->profile().data_dir() / "invoices"));
}

// The whole settings section as the settings page saves it.
Json issuer_settings() {
  return {{"issuerName", "Erste GmbH"},
          {"issuerAddress", "Hafenweg 2"},
          {"issuerTaxNumber", "12/345/67890"},
          {"issuerVatId", ""},
          {"bankIban", "DE02 1203 0000 0000 2020 51"},
          {"bankBic", "BYLADEM1001"},
          {"footerNote", ""},
          {"defaultTaxRateBp", 1900},
          {"smallBusiness", false},
          {"paymentTermsDays", 14},
          {"numberPrefix", ""},
          {"issuerPostalCode", "20095"},
          {"issuerCity", "Hamburg"},
          {"issuerCountryCode", "DE"},
          {"issuerElectronicAddress", ""},
          {"issuerElectronicAddressScheme", "EM"},
          {"issuerContactName", ""},
          {"issuerContactPhone", ""},
          {"issuerContactEmail", ""}};
}

// The answer or error of `command` in a script's output, as JSON; null when the script printed
// neither.
Json script_line(const std::string& out, std::string_view kind, std::string_view command,
                 int occurrence = 0) {
  std::istringstream lines(out);
  const std::string start = std::string(kind) + " " + std::string(command) + " ";
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(start) && occurrence-- == 0) {
      return Json::parse(line.substr(start.size()));
    }
  }
  return nullptr;
}

// The first invoice of a newcomer, locally in the development build and in the cloud account in
// the shipped one: refused while the settings lack the issuer, with what is missing and where to
// add it, and no number taken; once the settings are saved, the first number and a PDF that
// names the tax number.
TEST_F(InvoiceProgramTest, NoInvoiceIsBookedBeforeItsIssuerIsSet) {
  struct Road {
    testing::Program program;
    std::string create;
    std::string pdf;
  };
  const std::string refusal =
      "Die Rechnung wurde nicht angelegt, es ist keine Rechnungsnummer vergeben: In den "
      "Rechnungseinstellungen fehlen noch der Ausstellername, die Adresse (Straße, Hausnummer), "
      "die Postleitzahl, der Ort und die Steuernummer oder USt-IdNr. Bitte auf der Seite "
      "„Rechnungen“ unten unter „Rechnungseinstellungen“ ergänzen und speichern.";
  for (const Road& road :
       {Road{testing::Program::development, "create_invoice", "generate_invoice_pdf"},
        Road{testing::Program::shipped, "create_cloud_invoice", "generate_cloud_invoice_pdf"}}) {
    SCOPED_TRACE(road.create);
    start(road.program, false);
    backend.clear_requests();
    const testing::ProgramResult result =
        run_script({road.create + " " + kInvoice.dump(),
                    "save_invoice_settings " + Json{{"settings", issuer_settings()}}.dump(),
                    road.create + " " + kInvoice.dump()});
    ASSERT_EQ(result.exit_code, 1) << result.out;  // the first create failed
    EXPECT_EQ(script_line(result.out, "error", road.create),
              (Json{{"message", refusal}, {"code", "write_refused"}}))
        << result.out;
    const Json invoice = script_line(result.out, "answer", road.create);
    ASSERT_TRUE(invoice.is_object()) << result.out;
    EXPECT_EQ(invoice["invoiceNumber"], "2025-001");
    EXPECT_EQ(invoice["issuerTaxNumber"], "12/345/67890");
    // The refused create asked the backend for nothing; the second is its one booking.
    std::size_t bookings = 0;
    for (const auto& request : backend.requests()) {
      bookings += request.path().ends_with("/rpc/create_commerce_invoice") ? 1 : 0;
    }
    EXPECT_EQ(bookings, road.program == testing::Program::shipped ? 1u : 0u);

    const testing::ProgramResult pdf = testing::run_program(
        started->profile(), {"call", road.pdf, Json{{"invoiceId", invoice["id"]}}.dump()});
    ASSERT_EQ(pdf.exit_code, 0) << pdf.out;
    const std::string text =
        testing::shell_output("pdftotext -raw '" + Json::parse(pdf.out).get<std::string>() + "' -");
    for (const char* part : {"Rechnungsnummer: 2025-001", "Erste GmbH", "Hafenweg 2\n20095 Hamburg",
                             "Steuernummer: 12/345/67890"}) {
      EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
  }
}

}  // namespace
}  // namespace mirevast::invoicing
