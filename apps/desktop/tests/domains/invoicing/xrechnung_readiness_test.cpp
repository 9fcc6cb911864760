// What an invoice still lacks for an XRechnung: nothing for a filled one, each missing field
// once and in a fixed order, and the values the official rules refuse although present.

#include "domains/invoicing/xrechnung/xrechnung_readiness.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mirevast::invoicing {
namespace {

// Checks collect_xrechnung_issues by changing a filled invoice. ready() builds one that lacks
// nothing, a case alters its own copy, and fields_of turns the issues into short strings, with a
// dash where no rule is named, so that they compare as a list, order included. The last test goes
// the other way and starts from a nearly empty record to see the order of many issues and the JSON
// of two.
struct Ready {
  InvoiceRecord invoice;
  std::vector<InvoiceItemRecord> items;
  InvoiceSettings settings;
};

// The cases rely on this record giving no issue: a field that becomes required has to be filled
// here too, or their lists gain an extra entry. The issuer's country is left to the default of
// InvoiceSettings, and 1190 is the 1000 net of the one position plus 19 %.
Ready ready() {
  Ready r;
  r.invoice.invoice_number = "2025-001";
  r.invoice.issued_on = "2025-03-20";
  r.invoice.due_on = "2025-04-03";
  r.invoice.service_date_from = "2025-03-20";
  r.invoice.currency = "EUR";
  r.invoice.total_cents = 1190;
  r.invoice.issuer_vat_id = "DE123456789";
  r.invoice.buyer_reference = "04011000-12345-03";
  r.invoice.customer_postal_code = "10115";
  r.invoice.customer_city = "Berlin";
  r.invoice.customer_country_code = "DE";
  r.invoice.customer_electronic_address = "einkauf@kunde.example";
  r.items = {{1, 1, "Beratung", 1, 1000, 1000, 1900}};
  InvoiceSettings& s = r.settings;
  s.issuer_name = "Beispiel GmbH";
  s.issuer_postal_code = "20095";
  s.issuer_city = "Hamburg";
  s.issuer_electronic_address = "rechnung@beispiel.example";
  s.issuer_contact_name = "Eva Beispiel";
  s.issuer_contact_phone = "+49 40 123456";
  s.issuer_contact_email = "eva@beispiel.example";
  s.bank_iban = "DE02120300000000202051";
  return r;
}

std::vector<std::string> fields_of(const Ready& r) {
  std::vector<std::string> fields;
  for (const XRechnungIssue& issue : collect_xrechnung_issues(r.invoice, r.items, r.settings)) {
    fields.push_back(issue.field + " " + issue.bt + " " + issue.rule.value_or("-"));
  }
  return fields;
}

TEST(XRechnungReadiness, AFilledInvoiceIsReady) {
  EXPECT_TRUE(fields_of(ready()).empty());
  Ready zero = ready();
  // The stored total alone decides whether a due date is needed: the position still stands at
  // 1000, yet a total of 0 needs none.
  zero.invoice.total_cents = 0;
  zero.invoice.due_on.reset();
  EXPECT_TRUE(fields_of(zero).empty()) << "nothing is due on an invoice over nothing";
}

TEST(XRechnungReadiness, NamesEachFieldTheRulesRefuse) {
  struct Case {
    const char* what;
    std::function<void(Ready&)> change;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no phone, an e-mail",
       [](Ready& r) { r.settings.issuer_contact_phone = " "; },
       {"issuerContactPhone BT-42 BR-DE-6"}},
      {"no e-mail, a phone",
       [](Ready& r) { r.settings.issuer_contact_email.clear(); },
       {"issuerContactEmail BT-43 BR-DE-7"}},
      {"neither",
       [](Ready& r) {
         // With both gone, one issue for the contact group replaces the two single ones.
         r.settings.issuer_contact_phone.clear();
         r.settings.issuer_contact_email.clear();
       },
       {"issuerContact BG-6 BR-DE-2"}},
      {"blank buyer reference",
       [](Ready& r) { r.invoice.buyer_reference = "\u00a0 \t"; },
       {"buyerReference BT-10 BR-DE-15"}},
      {"a tax number without a VAT id",
       [](Ready& r) {
         // A tax number does not stand in for the VAT id.
         r.invoice.issuer_vat_id.reset();
         r.invoice.issuer_tax_number = "12/345/67890";
       },
       {"issuerVatId BT-31 BR-CO-26"}},
      {"no IBAN, no contact name",
       [](Ready& r) {
         // The issues follow the order of the check, contact name before IBAN, though the fields
         // are cleared the other way round.
         r.settings.bank_iban.clear();
         r.settings.issuer_contact_name.clear();
       },
       {"issuerContactName BT-41 BR-DE-5", "bankIban BT-84 BR-DE-1"}},
      {"lower-case and unknown countries",
       [](Ready& r) {
         // Codes are taken as they stand: de is not turned into DE, and XX has the right form but
         // is no country.
         r.settings.issuer_country_code = "de";
         r.invoice.customer_country_code = "XX";
       },
       {"issuerCountryCode BT-40 BR-CL-14", "customerCountryCode BT-55 BR-CL-14"}},
      {"a currency that is no code",
       [](Ready& r) { r.invoice.currency = "Euro"; },
       {"currency BT-5 BR-CL-04"}},
      {"no due date", [](Ready& r) { r.invoice.due_on.reset(); }, {"dueOn BT-9 BR-CO-25"}},
      {"dates that are none",
       [](Ready& r) {
         // An empty text, a day that does not exist and another notation are each reported without
         // a rule. The unreadable due date gets this entry instead of BR-CO-25.
         r.invoice.issued_on = "";
         r.invoice.due_on = "2025-02-30";
         r.invoice.service_date_to = "31.03.2025";
       },
       {"issuedOn BT-2 -", "dueOn BT-9 -", "serviceDateTo BT-74 -"}},
      {"a period that ends before it starts",
       [](Ready& r) { r.invoice.service_date_to = "2025-03-19"; },
       {"serviceDateTo BT-74 BR-29"}},
      {"no positions", [](Ready& r) { r.items.clear(); }, {"items BG-25 BR-16"}},
      {"a negative unit price",
       [](Ready& r) {
         r.items.push_back({2, 1, "Rabatt", 1, -100, -100, 1900});
       },
       {"items BT-146 BR-27"}},
  };
  for (const Case& c : cases) {
    Ready r = ready();
    c.change(r);
    EXPECT_EQ(fields_of(r), c.expected) << c.what;
  }
}

TEST(XRechnungReadiness, ListsEverythingMissingInItsOrder) {
  // No total is set, so the missing due date is not listed. The contact name appears beside the
  // contact group, since it is checked on its own.
  Ready r;
  r.invoice.issued_on = "2025-03-20";
  r.invoice.currency = "EUR";
  r.invoice.customer_country_code = "DE";
  r.items = ready().items;
  EXPECT_EQ(fields_of(r), (std::vector<std::string>{
                              "issuerName BT-27 BR-6", "issuerPostalCode BT-38 BR-DE-4",
                              "issuerCity BT-37 BR-DE-3", "issuerElectronicAddress BT-34 -",
                              "issuerContact BG-6 BR-DE-2", "issuerContactName BT-41 BR-DE-5",
                              "bankIban BT-84 BR-DE-1", "issuerVatId BT-31 BR-CO-26",
                              "buyerReference BT-10 BR-DE-15", "customerPostalCode BT-53 BR-DE-9",
                              "customerCity BT-52 BR-DE-8", "customerElectronicAddress BT-49 -"}));

  const auto issues = collect_xrechnung_issues(r.invoice, r.items, r.settings);
  // Index 3 is the issuer's electronic address in the list above; it names no rule and so gives
  // null, where fields_of writes a dash. Comparing the dumped text pins the key order too.
  EXPECT_EQ(xrechnung_issue_json(issues[3]).dump(),
            R"({"field":"issuerElectronicAddress","bt":"BT-34","rule":null,)"
            R"("message":"Elektronische Adresse des Rechnungsstellers (z. B. E-Mail) fehlt."})");
  EXPECT_EQ(xrechnung_issue_json(issues[8]).dump(),
            R"({"field":"buyerReference","bt":"BT-10","rule":"BR-DE-15",)"
            R"("message":"Referenz des Käufers (Buyer Reference) fehlt."})");
}

}  // namespace
}  // namespace mirevast::invoicing
