// The documents of a local invoice through the commands, signed in to organisation o1 in the
// development mode: the PDF as the tools of a receiver read it (page size, embedded fonts,
// text, pages), and the XRechnung export with each refusal that keeps an invalid document from
// being written. Whether the written documents pass the official rules is checked in
// xrechnung_validation_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "domains/invoicing/invoice_account_fixture.hpp"
#include "platform/linux/tesseract_text_recogniser.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::invoicing {
namespace {

namespace fs = std::filesystem;

// Issues invoices through the commands, has their documents written, and inspects the files with
// the Poppler command-line tools, with text recognition where the drawn page matters, and through
// the stored path and audit rows. The fixture saves complete seller settings before a test issues
// anything, because an invoice takes its due date and tax identity from them at that moment.
// Refusal tests start from a complete invoice and then damage its rows by SQL or change the
// settings, so that the answer can be traced to that change. They also check that no file was left
// behind.
constexpr std::string_view kDatabaseText = "Datenbankfehler. Bitte versuche es erneut.";
// The heading of an export refused for missing or invalid fields. The export appends one line for
// each field, so a test compares the whole message as this text plus the expected lines.
constexpr std::string_view kIncomplete =
    "Diese Rechnung erfüllt die Schematron-Pflichtfelder für XRechnung noch nicht:\n";

// Adds the buyer fields to the plain invoice. Together with filled_settings this passes the
// readiness check with no entries, which the export cases rely on.
Json filled_invoice() {
  Json args = new_invoice();
  args.update(filled_buyer());
  return args;
}

// Single quotes keep a path with spaces or shell characters as one argument. This holds for paths
// that contain no single quote themselves.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

class InvoiceDocumentsTest : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    InvoiceAccountTest::SetUp();
    // When the base set-up skips the test it returns before signing in, so saving settings here
    // would run without an account.
    if (!IsSkipped()) {
      save_settings(filled_settings());
    }
  }

  fs::path invoices_folder() const { return state.data_dir / "invoices"; }

  // The PDF of the invoice; fails the test when none is written.
  fs::path pdf_of(std::int64_t id) {
    // The command answers with the path as a string, or with an object holding a message when it
    // refuses. The type therefore tells success from failure, and an empty path is returned after
    // a failure is recorded.
    const Json path = call("generate_invoice_pdf", {{"invoiceId", id}});
    EXPECT_TRUE(path.is_string()) << path.dump();
    return path.is_string() ? fs::path(path.get<std::string>()) : fs::path();
  }

  static int pages_of(const fs::path& pdf) {
    const std::string info = testing::shell_output("pdfinfo " + quoted(pdf));
    // The count follows the six characters of the label, and stoi skips the blanks between them.
    // Output without the label gives 0, which fails the page checks instead of throwing.
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
  }

  static std::string text_of(const fs::path& pdf) {
    // The raw mode keeps the text in the order it was drawn, which the checks on neighbouring
    // lines and on the order of the tax rates depend on. The final dash sends the text to standard
    // output.
    return testing::shell_output("pdftotext -raw " + quoted(pdf) + " -");
  }

  Json export_of(std::int64_t id) {
    return call("generate_invoice_xrechnung", {{"invoiceId", id}});
  }

  // Returns just the field names in the order reported. An empty list means that the invoice is
  // ready for export.
  std::vector<std::string> ready_fields(std::int64_t id) {
    std::vector<std::string> fields;
    for (const Json& issue : call("check_xrechnung_readiness", {{"invoiceId", id}})) {
      fields.push_back(issue["field"]);
    }
    return fields;
  }
};

TEST_F(InvoiceDocumentsTest, ThePdfIsAnA4InvoiceWithItsFontsAndFigures) {
  const std::int64_t id = issue(filled_invoice());
  const fs::path pdf = pdf_of(id);
  // The file is named after the invoice's id, not its number, and the same path is stored in the
  // row.
  EXPECT_EQ(pdf, invoices_folder() / (std::to_string(id) + ".pdf"));
  EXPECT_EQ(live.text("SELECT pdf_path FROM invoices WHERE id = " + std::to_string(id)),
            pdf.string());

  const std::string info = testing::shell_output("pdfinfo " + quoted(pdf));
  // 210 × 297 mm at 72 points to the inch is 595.276 × 841.89 points.
  EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
  EXPECT_EQ(pages_of(pdf), 1);
  const std::string fonts = testing::shell_output("pdffonts " + quoted(pdf));
  std::istringstream rows(fonts);
  int embedded = 0;
  for (std::string row; std::getline(rows, row);) {
    // The first two lines are the column titles and the rule below them, and each further line is
    // one font. The count afterwards keeps an empty listing from passing without a single check.
    if (row.starts_with("name") || row.starts_with("----")) {
      continue;
    }
    EXPECT_NE(row.find(" yes "), std::string::npos) << "not embedded: " << row;
    ++embedded;
  }
  EXPECT_GT(embedded, 0) << fonts;

  const std::string text = text_of(pdf);
  // The figures are those of the two positions: 7 % of 1,50 € is rounded to 0,11 € and 19 % of
  // 37,50 € to 7,13 €, so 39,00 € net becomes 46,24 €. The due date is 14 days after the date of
  // issue.
  for (const char* part : {"RECHNUNG",
                           "Rechnungsnummer: 2025-001",
                           "Rechnungsdatum: 20.03.2025",
                           "Leistungsdatum: 20.03.2025",
                           "Zahlbar bis: 03.04.2025",
                           "Beispiel GmbH",
                           "Steuernummer: 12/345/67890",
                           "USt-IdNr.: DE123456789",
                           "Müller",
                           "Zwischensumme (netto)",
                           "39,00 €",
                           "Nettobetrag 7 %",
                           "zzgl. USt. 7 %",
                           "0,11 €",
                           "zzgl. USt. 19 %",
                           "7,13 €",
                           "Gesamtbetrag",
                           "46,24 €",
                           "IBAN DE02 1203 0000 0000 2020 51",
                           "BIC BYLADEM1001",
                           "Vielen Dank für Ihren Auftrag."}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  // The lower rate is printed first, although the position at 19 % comes first on the invoice.
  EXPECT_LT(text.find("zzgl. USt. 7 %"), text.find("zzgl. USt. 19 %"));
  EXPECT_EQ(text.find("§ 19"), std::string::npos);

  // The picture goes to a folder beside the sources instead of the test's data folder, so the page
  // can be looked at after the run. With -singlefile the name gets no page number, which gives
  // exactly invoice_page.png.
  const fs::path artefacts = fs::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  fs::create_directories(artefacts);
  testing::shell_output("pdftoppm -png -r 60 -singlefile " + quoted(pdf) + " " +
                        quoted(artefacts / "invoice_page"));
  EXPECT_TRUE(fs::exists(artefacts / "invoice_page.png"));

  EXPECT_EQ(pdf_of(id), pdf);  // a second document replaces the first
  // Each generation is audited, although the second one writes to the same path. The single folder
  // entry shows that no temporary or numbered copy remains.
  EXPECT_EQ(audits("invoice_pdf_generated"), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(invoices_folder()), fs::directory_iterator()), 1);
}

// The text of the first page as a reader sees it: drawn, then read back from its pixels.
std::string page_as_read(const fs::path& pdf, const fs::path& folder) {
  // The text layer of a PDF can differ from the glyphs that are drawn, so pdftotext is not enough
  // here. The page is rendered at 200 dots per inch to give the recognition enough detail.
  testing::shell_output("pdftoppm -png -r 200 -singlefile " + quoted(pdf) + " " +
                        quoted(folder / "page"));
  std::ifstream file(folder / "page.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  platform::TesseractTextRecogniser recogniser;
  auto engine = recogniser.engine_for_language("de");
  auto picture = recogniser.decode(bytes, 10000);
  // Both results are dereferenced below, so a missing engine or picture ends here with a recorded
  // failure. The empty text then also fails a caller that searches for something.
  if (!engine || !picture) {
    ADD_FAILURE() << "the page could not be read back";
    return "";
  }
  return (*engine)->recognise(**picture).value_or("");
}

TEST_F(InvoiceDocumentsTest, BothPartiesPrintTheirPlaceAndTheTaxIdIsDrawnLetterByLetter) {
  // The filled settings hold an address that already includes the place on a second line. With the
  // street alone, the postal code and city on the page must come from their own fields.
  save_settings({{"issuerAddress", "Hafenweg 2"}});
  Json args = new_invoice();
  // The customer gets the same treatment: the two-line address is replaced by a street, and the
  // place is given separately.
  args.update({{"customerAddress", "Lindenstraße 4"},
               {"customerPostalCode", "50667"},
               {"customerCity", "Köln"}});
  const fs::path pdf = pdf_of(issue(args));

  const std::string text = text_of(pdf);
  EXPECT_NE(text.find("Hafenweg 2\n20095 Hamburg"), std::string::npos) << text;
  EXPECT_NE(text.find("Lindenstraße 4\n50667 Köln"), std::string::npos) << text;

  // The text layer may read IdNr. even where the font has drawn a single № sign in its place.
  // Reading the pixels shows what a person would see.
  const std::string read = page_as_read(pdf, state.data_dir);
  EXPECT_NE(read.find("USt-IdNr.:"), std::string::npos) << read;
  EXPECT_EQ(read.find("№"), std::string::npos) << read;
}

TEST_F(InvoiceDocumentsTest, ASmallBusinessPrintsNoTaxAndLongInvoicesGoOnNewPages) {
  // The setting is saved before the invoice is issued because the invoice carries its own small
  // business flag.
  save_settings({{"smallBusiness", true}});
  Json items = Json::array();
  for (int i = 1; i <= 60; ++i) {
    // The positions cost 1 to 60 euros and each still names 19 %. The missing tax lines are
    // therefore due to the small business setting and not to a zero rate.
    items.push_back(Json::array({"Position " + std::to_string(i), 1, 100 * i, 1900}));
  }
  const fs::path pdf = pdf_of(issue(with(filled_invoice(), "items", items)));
  const std::string text = text_of(pdf);
  EXPECT_EQ(text.find("zzgl. USt."), std::string::npos);
  EXPECT_NE(text.find("Gesamtbetrag (netto)"), std::string::npos);
  EXPECT_NE(text.find("Gemäß § 19 Abs. 1 UStG wird keine Umsatzsteuer berechnet "
                      "(Kleinunternehmerregelung)."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Position 60"), std::string::npos);
  EXPECT_NE(text.find("1.830,00 €"), std::string::npos) << text;  // 1 + 2 + … + 60 euros
  EXPECT_GE(pages_of(pdf), 2);
  std::size_t headers = 0;
  // Each search starts one character after the last match, so the loop moves on and ends when no
  // further heading is found.
  for (std::size_t at = text.find("BESCHREIBUNG"); at != std::string::npos;
       at = text.find("BESCHREIBUNG", at + 1)) {
    ++headers;
  }
  EXPECT_GE(headers, 2u) << "the table header opens every page";
}

// A position written elsewhere may hold one word of millions of letters: the document shows the
// first 1,000 of them, wrapped inside the word, and is made in moments.
TEST_F(InvoiceDocumentsTest, AnEndlessWordIsCutAndWrapped) {
  const std::int64_t id = issue(filled_invoice());
  // The blob of 5,000,000 zero bytes becomes 10,000,000 hex digits, and replacing each pair gives
  // 5,000,000 letters Q. Building the text inside the database avoids passing it through a
  // command.
  live.exec(
      "UPDATE invoice_items SET description = replace(hex(zeroblob(5000000)), '00', 'Q') "
      "WHERE id = (SELECT min(id) FROM invoice_items WHERE invoice_id = " +
      std::to_string(id) + ")");
  const auto started = std::chrono::steady_clock::now();
  const fs::path pdf = pdf_of(id);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  const std::string text = text_of(pdf);
  // The count works because no other text on this invoice contains a capital Q. The ellipsis
  // checked next marks the place where the word was cut.
  EXPECT_EQ(std::ranges::count(text, 'Q'), 1000) << text.substr(0, 2000);
  EXPECT_NE(text.find("QQQ\u2026"), std::string::npos);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The size is in bytes. With fewer than 200 of them to a line, the 1,000 letters need at least
    // six lines, so the word cannot have run on past the edge of the page as one line.
    EXPECT_LT(line.size(), 200U) << line;
  }
}

TEST_F(InvoiceDocumentsTest, APdfThatCannotBeMadeLeavesNoFile) {
  const std::int64_t id = issue(filled_invoice());
  const std::string sid = std::to_string(id);
  live.exec("UPDATE invoices SET scope = 'cloud:o2' WHERE id = " + sid);
  // An invoice of another scope is treated as not found and gets the general database message,
  // which does not reveal that it exists.
  EXPECT_EQ(call("generate_invoice_pdf", {{"invoiceId", id}}), (Json{{"message", kDatabaseText}}));
  live.exec("UPDATE invoices SET scope = 'cloud:o1' WHERE id = " + sid);
  live.exec("DELETE FROM invoice_items");
  // The positions are already gone when the name is blanked, so two reasons to refuse exist at
  // once. The answer names the issuer, which is therefore checked before the positions.
  save_settings({{"issuerName", "  "}});
  EXPECT_EQ(
      call("generate_invoice_pdf", {{"invoiceId", id}}),
      (Json{{"message", "Ausstellername fehlt. Bitte in den Rechnungseinstellungen ergänzen."}}));
  save_settings({{"issuerName", "Beispiel GmbH"}});
  EXPECT_EQ(call("generate_invoice_pdf", {{"invoiceId", id}}),
            (Json{{"message", "Die Rechnung hat keine Positionen."}}));
  // Even the folder is absent, so the checks come before anything is created on disk.
  EXPECT_FALSE(fs::exists(invoices_folder()));
  EXPECT_EQ(audits("invoice_pdf_generated"), 0);
}

TEST_F(InvoiceDocumentsTest, AnAuditEntryThatFailsLeavesTheWrittenDocumentsAnswered) {
  const std::int64_t id = issue(filled_invoice());
  // The trigger fails the audit entries for the two document actions and lets others pass, so just
  // the last step of each generation is affected.
  live.exec(
      "CREATE TRIGGER refuse_document_audits BEFORE INSERT ON audit_logs "
      "WHEN NEW.action IN ('invoice_pdf_generated', 'invoice_xrechnung_generated') "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const fs::path pdf = pdf_of(id);
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(live.text("SELECT pdf_path FROM invoices WHERE id = " + std::to_string(id)),
            pdf.string());
  const Json xml = export_of(id);
  ASSERT_TRUE(xml.is_string()) << xml.dump();
  EXPECT_TRUE(fs::exists(xml.get<std::string>()));
  // A sum of 0 confirms that the trigger did refuse both entries, while the files and the stored
  // path are in place.
  EXPECT_EQ(audits("invoice_pdf_generated") + audits("invoice_xrechnung_generated"), 0);
}

TEST_F(InvoiceDocumentsTest, PositionsThatDoNotGiveTheStoredTotalsPrintTheStoredFigures) {
  const std::int64_t id =
      issue(with(filled_invoice(), "items", Json::parse(R"([["Beratung", 3, 1250, 1900]])")));
  // The one position gives 3750 net, 713 tax and 4463 in total. The stored figures become 999 and
  // 4749, which agree with each other (3750 + 999) but not with the position. The PDF prints the
  // stored ones, and the export refuses because its lines would contradict them.
  live.exec("UPDATE invoices SET tax_cents = 999, total_cents = 4749 WHERE id = " +
            std::to_string(id));
  const std::string text = text_of(pdf_of(id));
  EXPECT_NE(text.find("9,99 €"), std::string::npos) << text;
  EXPECT_NE(text.find("47,49 €"), std::string::npos) << text;
  EXPECT_EQ(export_of(id),
            (Json{{"message",
                   "Die Positionen dieser Rechnung ergeben nicht ihre gespeicherten Beträge "
                   "(netto, USt., gesamt). Eine E-Rechnung daraus widerspräche der Rechnung."}}));
  EXPECT_FALSE(fs::exists(invoices_folder() / (std::to_string(id) + ".xrechnung.xml")));
}

TEST_F(InvoiceDocumentsTest, TheExportWritesAFilledInvoiceAndRefusesWhatTheRulesReject) {
  const std::int64_t ready = issue(filled_invoice());
  EXPECT_TRUE(ready_fields(ready).empty());
  const Json written = export_of(ready);
  ASSERT_TRUE(written.is_string()) << written.dump();
  EXPECT_EQ(fs::path(written.get<std::string>()),
            invoices_folder() / (std::to_string(ready) + ".xrechnung.xml"));
  EXPECT_EQ(audits("invoice_xrechnung_generated"), 1);

  struct Case {
    std::string sql;    // run on a fresh ready invoice, {id} its id
    Json settings;      // changed before the export, restored after
    std::string field;  // what readiness names
    std::string line;   // the export's one line
  };
  // Contact, IBAN and issuer country are read from the settings at export, so those cases change
  // the settings. Values held by the invoice are changed in its row. The negative case flips
  // prices, line totals and stored sums together (-3900 - 724 = -4624), so that the check on the
  // totals passes and the prices are what gets reported.
  const std::vector<Case> cases = {
      {"",
       {{"issuerContactName", ""}},
       "issuerContactName",
       "- Ansprechpartner des Rechnungsstellers fehlt. (BT-41)"},
      {"",
       {{"issuerContactPhone", " "}},
       "issuerContactPhone",
       "- Telefonnummer des Rechnungsstellers fehlt. (BT-42)"},
      {"",
       {{"issuerContactEmail", ""}},
       "issuerContactEmail",
       "- E-Mail-Adresse des Rechnungsstellers fehlt. (BT-43)"},
      {"", {{"bankIban", ""}}, "bankIban", "- IBAN des Rechnungsstellers fehlt. (BT-84)"},
      {"",
       {{"issuerCountryCode", "de"}},
       "issuerCountryCode",
       "- Ländercode des Rechnungsstellers ist kein ISO-3166-Code (z. B. DE). (BT-40)"},
      {"UPDATE invoices SET due_on = NULL WHERE id = {id}",
       {},
       "dueOn",
       "- Fälligkeitsdatum fehlt. (BT-9)"},
      {"UPDATE invoices SET issuer_vat_id = NULL WHERE id = {id}",
       {},
       "issuerVatId",
       "- USt-IdNr. des Rechnungsstellers fehlt auf dieser Rechnung. (BT-31)"},
      {"UPDATE invoice_items SET unit_price_cents = -unit_price_cents, line_total_cents = "
       "-line_total_cents WHERE invoice_id = {id}; UPDATE invoices SET subtotal_cents = -3900, "
       "tax_cents = -724, total_cents = -4624 WHERE id = {id}",
       {},
       "items",
       "- Einzelpreis der Position 1 ist negativ. (BT-146)\n- Einzelpreis der "
       "Position 2 ist negativ. (BT-146)"},
      {"UPDATE invoices SET customer_country_code = 'Deutschland' WHERE id = {id}",
       {},
       "customerCountryCode",
       "- Ländercode des Kunden ist kein ISO-3166-Code (z. B. DE). (BT-55)"},
      {"UPDATE invoices SET currency = 'Euro' WHERE id = {id}",
       {},
       "currency",
       "- Währung ist kein ISO-4217-Code (z. B. EUR). (BT-5)"},
      {"UPDATE invoices SET service_date_to = '' WHERE id = {id}",
       {},
       "serviceDateTo",
       "- Ende des Leistungszeitraums ist kein gültiges Datum (JJJJ-MM-TT). (BT-74)"},
      {"UPDATE invoices SET buyer_reference = NULL WHERE id = {id}",
       {},
       "buyerReference",
       "- Referenz des Käufers (Buyer Reference) fehlt. (BT-10)"},
  };
  for (const Case& c : cases) {
    const std::int64_t id = issue(filled_invoice());
    std::string sql = c.sql;
    // A statement can name the id more than once, so the search repeats from the start until no
    // placeholder is left. The inserted digits cannot form a new one.
    for (std::size_t at = sql.find("{id}"); at != std::string::npos; at = sql.find("{id}")) {
      sql.replace(at, 4, std::to_string(id));
    }
    if (!sql.empty()) {
      live.exec(sql);
    }
    // The complete settings are kept before the change and written back at the end of the loop, so
    // the next case again issues a complete invoice and has one defect.
    const Json saved = call("get_invoice_settings");
    if (!c.settings.empty()) {
      save_settings(c.settings);
    }
    const std::vector<std::string> fields = ready_fields(id);
    EXPECT_NE(std::find(fields.begin(), fields.end(), c.field), fields.end()) << c.field;
    // The message must equal the heading plus this case's text, which shows that the defect caused
    // no further complaints.
    EXPECT_EQ(export_of(id), (Json{{"message", std::string(kIncomplete) + c.line}})) << c.field;
    EXPECT_FALSE(fs::exists(invoices_folder() / (std::to_string(id) + ".xrechnung.xml")))
        << c.field;
    save_settings(saved);
  }
  // The one entry belongs to the successful export at the start, so the refused ones were not
  // audited.
  EXPECT_EQ(audits("invoice_xrechnung_generated"), 1);
}

TEST_F(InvoiceDocumentsTest, TheExportChecksIssuerPositionsAndTheInvoicesOwnTaxIdentityFirst) {
  // From here each step adds a further defect and leaves the earlier ones in place. The changing
  // answer thus shows the order of the checks: scope, issuer name, positions, tax identity and
  // last the list of fields.
  const std::int64_t id = issue(new_invoice());
  const std::string sid = std::to_string(id);
  EXPECT_EQ(call("check_xrechnung_readiness", {{"invoiceId", id}}).size(), 4u)
      << "the customer's reference, postal code, city and electronic address";

  live.exec("UPDATE invoices SET issuer_vat_id = NULL, issuer_tax_number = NULL WHERE id = " + sid);
  // The four buyer fields are still missing, yet the tax identity is reported alone. It is taken
  // from the invoice, as the settings still hold both numbers.
  EXPECT_EQ(export_of(id), (Json{{"message",
                                  "Steuernummer oder USt-IdNr. fehlt. Eine E-Rechnung ohne diese "
                                  "Pflichtangabe wäre ungültig."}}))
      << "the settings hold a tax identity, the invoice does not";
  live.exec("DELETE FROM invoice_items WHERE invoice_id = " + sid);
  EXPECT_EQ(export_of(id), (Json{{"message", "Die Rechnung hat keine Positionen."}}));
  save_settings({{"issuerName", ""}});
  EXPECT_EQ(export_of(id), (Json{{"message",
                                  "Ausstellername fehlt. Bitte in den "
                                  "Rechnungseinstellungen ergänzen."}}));

  live.exec("UPDATE invoices SET scope = 'cloud:o2' WHERE id = " + sid);
  EXPECT_EQ(export_of(id), (Json{{"message", kDatabaseText}}));
  // The readiness check hides an invoice of another scope in the same way, answering with a
  // message object instead of a list.
  EXPECT_EQ(call("check_xrechnung_readiness", {{"invoiceId", id}}),
            (Json{{"message", kDatabaseText}}));
  EXPECT_FALSE(fs::exists(invoices_folder()));
}

}  // namespace
}  // namespace mirevast::invoicing
