// The documents of a cloud invoice through the commands, in the shipped mode, signed in to
// organisation o1 at the loopback hosted backend: the PDF named after the hosted id with its
// path recorded there, its tax rows from the hosted items, the XRechnung of a cloud invoice as
// the official rules check it, and that an id of another form, of no invoice or of another
// organisation's invoice is refused before its items are asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "domains/invoicing/cloud_invoice_fixture.hpp"
#include "support/temp_profile.hpp"
#include "support/xrechnung_validator.hpp"

namespace mirevast::invoicing {
namespace {

namespace fs = std::filesystem;

// One answer serves a malformed id, an unknown one and one of another organisation, so the tests
// can compare all three with it.
const Json kNotFound{{"message", "Rechnung wurde nicht gefunden."}};

class CloudInvoiceDocumentsTest : public CloudInvoiceTest {
 protected:
  // A skip in the base SetUp returns from that function alone, and this one would carry on. The
  // check keeps the settings from being changed on a fixture that was not fully prepared.
  void SetUp() override {
    CloudInvoiceTest::SetUp();
    if (!IsSkipped()) {
      change_invoice_settings(commands, filled_settings());
    }
  }

  // The fixture does not create this folder. Some tests take its absence as proof that no document
  // was written.
  fs::path invoices_folder() const { return state.data_dir / "invoices"; }

  // Reads the table directly, whichever account is signed in. A path that was not recorded is null
  // there and comes back as empty text; an unknown id makes at(0) throw.
  std::string pdf_path_stored(const std::string& id) {
    const Json rows = backend.query("SELECT pdf_path FROM commerce_invoices WHERE id = ?", {id});
    return rows.at(0)["pdf_path"].is_string() ? rows.at(0)["pdf_path"].get<std::string>() : "";
  }

  // Looks at the requests logged since the last clear_requests, so a test clears the log before
  // the step it wants to judge.
  bool items_requested() {
    for (const std::string& request : commerce_requests()) {
      if (request.find("commerce_invoice_items") != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  // With -raw the text keeps the order of the page content, which lets a test expect neighbouring
  // lines joined by a newline. The final dash sends the text to standard output.
  static std::string text_of(const fs::path& pdf) {
    return testing::shell_output("pdftotext -raw '" + pdf.string() + "' -");
  }
};

TEST_F(CloudInvoiceDocumentsTest, ThePdfIsNamedAfterTheHostedIdAndItsPathIsRecordedThere) {
  const std::string id = create({{"customerAddress", "Lindenstraße 4"},
                                 {"customerPostalCode", "50667"},
                                 {"customerCity", "Köln"}});
  // An item without a rate of its own is printed and broken down at the invoice's rate.
  backend.execute("UPDATE commerce_invoices SET tax_rate_bp = 1900");
  // The quantity 3 picks out "Beratung". Its 3750 cents then fall under the invoice's 19 % and
  // give 7,13 €, while "Porto" keeps its 7 % and gives 0,11 €.
  backend.execute("UPDATE commerce_invoice_items SET tax_rate_bp = NULL WHERE quantity = 3");

  backend.clear_requests();
  const Json path = call("generate_cloud_invoice_pdf", {{"invoiceId", id}});
  ASSERT_TRUE(path.is_string()) << path;
  EXPECT_EQ(fs::path(path.get<std::string>()), invoices_folder() / ("cloud-" + id + ".pdf"));
  const std::vector<std::string> sent = commerce_requests();
  // The order is part of the contract: the invoice must be found before its items are asked for,
  // and the path is recorded last, once the file exists.
  ASSERT_EQ(sent.size(), 4u);
  // Both reads carry the organisation and the id. The second is needed because the buyer's postal
  // code and city are not among the columns of the row.
  for (const std::string& invoice_read : {sent[0], sent[1]}) {  // the row, then its buyer
    EXPECT_TRUE(invoice_read.starts_with("GET /rest/v1/commerce_invoices?")) << invoice_read;
    EXPECT_TRUE(invoice_read.ends_with("&organization_id=eq.o1&id=eq." + id + "&limit=1"))
        << invoice_read;
  }
  EXPECT_EQ(sent[2],
            "GET /rest/v1/commerce_invoice_items?select=id,invoice_id,description,quantity,"
            "unit_price_cents,line_total_cents,tax_rate_bp&invoice_id=eq." +
                id + "&order=id.asc");
  EXPECT_EQ(sent[3], "POST /rest/v1/rpc/set_commerce_invoice_pdf_path");
  EXPECT_EQ(last_body("/rest/v1/rpc/set_commerce_invoice_pdf_path"),
            (Json{{"org_id", "o1"}, {"p_invoice_id", id}, {"p_pdf_path", path}}));
  EXPECT_EQ(pdf_path_stored(id), path.get<std::string>());

  const std::string text = text_of(path.get<std::string>());
  // The total is 3900 net plus 11 and 713 cents of tax, which makes 46,24 €. Each rate has a tax
  // row of its own.
  for (const char* part :
       {"Rechnungsnummer: 2025-001", "Beispiel GmbH", "Lindenstraße 4\n50667 Köln",
        "Steuernummer: 12/345/67890", "USt-IdNr.: DE123456789", "Beratung", "zzgl. USt. 7 %",
        "0,11 €", "zzgl. USt. 19 %", "7,13 €", "46,24 €", "Vielen Dank für Ihren Auftrag."}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }

  // The name depends on the id alone, so a second run writes to the same path. The folder still
  // holding one entry shows that no copy was added.
  EXPECT_EQ(call("generate_cloud_invoice_pdf", {{"invoiceId", id}}), path);
  EXPECT_EQ(std::distance(fs::directory_iterator(invoices_folder()), fs::directory_iterator()), 1);
}

TEST_F(CloudInvoiceDocumentsTest, NoDocumentOfAnInvoiceTheAccountMayNotRead) {
  const std::string id = create();
  const Json pdf_of_id = {{"invoiceId", id}};

  backend.clear_requests();
  EXPECT_EQ(
      call("generate_cloud_invoice_pdf", {{"invoiceId", "00000000-0000-4000-8000-000000000000"}}),
      kNotFound);
  // The id is well formed, so it takes one read to learn that no such invoice exists, and nothing
  // is asked after that.
  EXPECT_EQ(commerce_requests().size(), 1u);
  for (std::string_view bad : {"../x", "a/b", "x%26y", ""}) {
    for (std::string_view command : {"generate_cloud_invoice_pdf", "check_xrechnung_readiness",
                                     "generate_invoice_xrechnung"}) {
      EXPECT_EQ(call(command, {{"invoiceId", bad}}), kNotFound) << command << " " << bad;
    }
  }
  // The log was not cleared in between: the one request is still that of the unknown id, so none
  // of the twelve calls with a malformed id sent anything.
  EXPECT_EQ(commerce_requests().size(), 1u);

  sign_in(account::kOtto);
  backend.clear_requests();
  for (std::string_view command :
       {"generate_cloud_invoice_pdf", "check_xrechnung_readiness", "generate_invoice_xrechnung"}) {
    EXPECT_EQ(call(command, pdf_of_id), kNotFound) << command;
  }
  // The account of another organisation is stopped at the invoice read. No item is requested, no
  // file is written and no path is recorded.
  EXPECT_FALSE(items_requested());
  EXPECT_FALSE(fs::exists(invoices_folder()));
  EXPECT_EQ(pdf_path_stored(id), "");

  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  EXPECT_EQ(call("generate_cloud_invoice_pdf", pdf_of_id),
            (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_TRUE(backend.requests().empty());
}

// Covers a failure on either side of writing the file: a blank issuer name stops before it, an
// unconfirmed path comes after it.
TEST_F(CloudInvoiceDocumentsTest, APathTheBackendDoesNotConfirmLeavesTheFileWritten) {
  const std::string id = create();
  change_invoice_settings(commands, {{"issuerName", "   "}});
  EXPECT_EQ(
      call("generate_cloud_invoice_pdf", {{"invoiceId", id}}),
      (Json{{"message", "Ausstellername fehlt. Bitte in den Rechnungseinstellungen ergänzen."}}));
  EXPECT_FALSE(fs::exists(invoices_folder()));

  change_invoice_settings(commands, {{"issuerName", "Beispiel GmbH"}});
  // The function's answer is replaced once by an empty array, which does not confirm that the path
  // was stored.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/set_commerce_invoice_pdf_path",
                     .body = "[]",
                     .times = 1});
  EXPECT_EQ(call("generate_cloud_invoice_pdf", {{"invoiceId", id}}),
            (Json{{"message", "Unerwartete Antwort vom Cloud-Dienst."}}));
  // The error concerns the recording alone, and the finished file is not removed. A later run
  // would use the same name again.
  EXPECT_TRUE(fs::exists(invoices_folder() / ("cloud-" + id + ".pdf")));
}

TEST_F(CloudInvoiceDocumentsTest, TheXRechnungOfACloudInvoicePassesTheOfficialRules) {
  // A missing validator fails the test instead of skipping it, so the rules cannot go unchecked
  // unnoticed.
  ASSERT_TRUE(fs::exists(testing::xrechnung_validator()))
      << "the XRechnung validator is missing at " << testing::xrechnung_validator();
  const std::string id = create(filled_buyer());
  // Created without the buyer details that the first invoice gets, so it lacks the reference an
  // XRechnung requires.
  const std::string unreferenced = create();

  const Json readiness = call("check_xrechnung_readiness", {{"invoiceId", unreferenced}});
  ASSERT_TRUE(readiness.is_array()) << readiness;
  // BT-10 is the buyer reference in the European invoice standard. The search accepts further
  // issues beside it, as this invoice may lack other fields too.
  bool buyer_reference = false;
  for (const Json& issue : readiness) {
    buyer_reference = buyer_reference || issue["bt"] == "BT-10";
  }
  EXPECT_TRUE(buyer_reference) << readiness;
  // The message goes on with the list of open issues, so just its opening is compared. The refusal
  // comes before a file is written.
  const Json refused = call("generate_invoice_xrechnung", {{"invoiceId", unreferenced}});
  EXPECT_TRUE(refused["message"].get<std::string>().starts_with(
      "Diese Rechnung erfüllt die Schematron-Pflichtfelder für XRechnung noch nicht:\n"))
      << refused;
  EXPECT_FALSE(fs::exists(invoices_folder() / ("cloud-" + unreferenced + ".xrechnung.xml")));

  // An empty list means that no required field is missing, and the document can be generated.
  EXPECT_EQ(call("check_xrechnung_readiness", {{"invoiceId", id}}), Json::array());
  const Json path = call("generate_invoice_xrechnung", {{"invoiceId", id}});
  ASSERT_TRUE(path.is_string()) << path;
  const fs::path file = path.get<std::string>();
  EXPECT_EQ(file, invoices_folder() / ("cloud-" + id + ".xrechnung.xml"));
  std::stringstream xml;
  xml << std::ifstream(file).rdbuf();
  // The buyer's address is the one the backend keeps beside the row.
  EXPECT_NE(xml.str().find("<cbc:CityName>Berlin</cbc:CityName>"), std::string::npos);
  EXPECT_NE(xml.str().find("<cbc:BuyerReference>04011000-12345-03</cbc:BuyerReference>"),
            std::string::npos);

  // The validator reads the file from disk as it was written, so encoding and structure are
  // checked along with the values.
  const testing::XRechnungVerdict verdict = testing::validate_xrechnung(file);
  EXPECT_TRUE(verdict.accepted) << verdict.report;
}

}  // namespace
}  // namespace mirevast::invoicing
