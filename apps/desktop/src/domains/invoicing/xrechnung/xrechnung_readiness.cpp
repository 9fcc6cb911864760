/*
 * Collects the reasons why an invoice cannot be exported yet. The seller, buyer, currency, date
 * and position checks run one after another and append to a shared collector; none of them stops
 * the others, so the user sees the gaps in one go. The order of the calls is the order of the
 * list. Required texts are tested with the same blank rule the XML writer uses, so a text that
 * passes is not dropped there.
 */
#include "domains/invoicing/xrechnung/xrechnung_readiness.hpp"

#include <fmt/format.h>

#include <string_view>

#include "base/calendar_date.hpp"
#include "base/iso_codes.hpp"
#include "base/unicode_space.hpp"
#include "domains/invoicing/present_text.hpp"

namespace mirevast::invoicing {

namespace {

// A code the document writes as it is (a blank one becomes "DE") that is not in the list.
bool foreign_country(std::string_view written) {
  return !is_blank(written) && !base::is_iso_country_code(written);
}

bool not_a_date(const std::optional<std::string>& text) {
  // An unset date is no error here. A text that is set but blank goes to the parser like any
  // other, and is not treated as missing.
  return text && !base::parse_calendar_date(*text);
}

// Gathers the issues of one run. It copies the field, term and rule into strings of its own, so
// callers can pass literals and short-lived views.
class Issues {
 public:
  void add(std::string_view field, std::string_view bt, std::optional<std::string_view> rule,
           std::string message) {
    list_.push_back({std::string(field), std::string(bt),
                     rule ? std::optional<std::string>(*rule) : std::nullopt, std::move(message)});
  }
  // Moves the list out, so it is meant as the last call on the collector.
  std::vector<XRechnungIssue> take() { return std::move(list_); }

 private:
  std::vector<XRechnungIssue> list_;
};

// Name, phone and e-mail are each required; with neither phone nor e-mail one issue says so.
void contact_issues(Issues& issues, const InvoiceSettings& s) {
  const bool no_phone = is_blank(s.issuer_contact_phone);
  const bool no_email = is_blank(s.issuer_contact_email);
  // With both blank, this one issue stands in for the two single ones below. With only the phone
  // blank the list gets BR-DE-6, with only the e-mail blank BR-DE-7. The name is checked
  // independently of both.
  if (no_phone && no_email) {
    issues.add("issuerContact", "BG-6", "BR-DE-2",
               "Kontakt des Rechnungsstellers fehlt (Telefon oder E-Mail erforderlich).");
  }
  if (is_blank(s.issuer_contact_name)) {
    issues.add("issuerContactName", "BT-41", "BR-DE-5",
               "Ansprechpartner des Rechnungsstellers fehlt.");
  }
  if (no_phone && !no_email) {
    issues.add("issuerContactPhone", "BT-42", "BR-DE-6",
               "Telefonnummer des Rechnungsstellers fehlt.");
  }
  if (no_email && !no_phone) {
    issues.add("issuerContactEmail", "BT-43", "BR-DE-7",
               "E-Mail-Adresse des Rechnungsstellers fehlt.");
  }
}

void seller_issues(Issues& issues, const InvoiceRecord& invoice, const InvoiceSettings& s) {
  if (is_blank(s.issuer_name)) {
    issues.add("issuerName", "BT-27", "BR-6", "Name des Rechnungsstellers fehlt.");
  }
  if (is_blank(s.issuer_postal_code)) {
    issues.add("issuerPostalCode", "BT-38", "BR-DE-4", "Postleitzahl des Rechnungsstellers fehlt.");
  }
  if (is_blank(s.issuer_city)) {
    issues.add("issuerCity", "BT-37", "BR-DE-3", "Ort des Rechnungsstellers fehlt.");
  }
  // Trimmed before the lookup because xrechnung_seller trims this code before it is written. The
  // customer's code is written as stored, so buyer_issues looks it up untrimmed.
  if (foreign_country(base::trim_white_space(s.issuer_country_code))) {
    issues.add("issuerCountryCode", "BT-40", "BR-CL-14",
               "Ländercode des Rechnungsstellers ist kein ISO-3166-Code (z. B. DE).");
  }
  // No rule is named for this field, yet it blocks the export like the others, since that only
  // asks whether the list is empty.
  if (is_blank(s.issuer_electronic_address)) {
    issues.add("issuerElectronicAddress", "BT-34", std::nullopt,
               "Elektronische Adresse des Rechnungsstellers (z. B. E-Mail) fehlt.");
  }
  contact_issues(issues, s);
  if (is_blank(s.bank_iban)) {
    issues.add("bankIban", "BT-84", "BR-DE-1", "IBAN des Rechnungsstellers fehlt.");
  }
  // The buyer identifies the seller by the VAT id; a tax number alone does not do.
  if (!is_present(invoice.issuer_vat_id)) {
    issues.add("issuerVatId", "BT-31", "BR-CO-26",
               "USt-IdNr. des Rechnungsstellers fehlt auf dieser Rechnung.");
  }
}

void buyer_issues(Issues& issues, const InvoiceRecord& invoice) {
  if (!is_present(invoice.buyer_reference)) {
    issues.add("buyerReference", "BT-10", "BR-DE-15",
               "Referenz des Käufers (Buyer Reference) fehlt.");
  }
  if (!is_present(invoice.customer_postal_code)) {
    issues.add("customerPostalCode", "BT-53", "BR-DE-9", "Postleitzahl des Kunden fehlt.");
  }
  if (!is_present(invoice.customer_city)) {
    issues.add("customerCity", "BT-52", "BR-DE-8", "Ort des Kunden fehlt.");
  }
  if (foreign_country(invoice.customer_country_code)) {
    issues.add("customerCountryCode", "BT-55", "BR-CL-14",
               "Ländercode des Kunden ist kein ISO-3166-Code (z. B. DE).");
  }
  if (!is_present(invoice.customer_electronic_address)) {
    issues.add("customerElectronicAddress", "BT-49", std::nullopt,
               "Elektronische Adresse des Kunden (z. B. E-Mail) fehlt.");
  }
}

void date_issues(Issues& issues, const InvoiceRecord& invoice) {
  constexpr std::string_view kForm = "ist kein gültiges Datum (JJJJ-MM-TT).";
  // The issue date is not optional, so a missing one shows up as text that does not parse and is
  // reported as invalid.
  if (!base::parse_calendar_date(invoice.issued_on)) {
    issues.add("issuedOn", "BT-2", std::nullopt, fmt::format("Rechnungsdatum {}", kForm));
  }
  // A malformed due date is reported whatever the total. A missing one matters only when there is
  // something to pay: an invoice over 0 cents or a credit passes without it.
  if (not_a_date(invoice.due_on)) {
    issues.add("dueOn", "BT-9", std::nullopt, fmt::format("Fälligkeitsdatum {}", kForm));
  } else if (!invoice.due_on && invoice.total_cents > 0) {
    issues.add("dueOn", "BT-9", "BR-CO-25", "Fälligkeitsdatum fehlt.");
  }
  if (not_a_date(invoice.service_date_from)) {
    issues.add("serviceDateFrom", "BT-73", std::nullopt,
               fmt::format("Beginn des Leistungszeitraums {}", kForm));
  }
  // The order is tested only when both dates parse, so a malformed date is not reported a second
  // time. Year, month and day in fixed width sort as text just as they do by date: "2024-09-30" is
  // less than "2024-10-01". Equal dates pass as a period of one day.
  if (not_a_date(invoice.service_date_to)) {
    issues.add("serviceDateTo", "BT-74", std::nullopt,
               fmt::format("Ende des Leistungszeitraums {}", kForm));
  } else if (invoice.service_date_to && invoice.service_date_from &&
             !not_a_date(invoice.service_date_from) &&
             *invoice.service_date_to < *invoice.service_date_from) {
    issues.add("serviceDateTo", "BT-74", "BR-29",
               "Ende des Leistungszeitraums liegt vor dessen Beginn.");
  }
}

void item_issues(Issues& issues, std::span<const InvoiceItemRecord> items) {
  if (items.empty()) {
    issues.add("items", "BG-25", "BR-16", "Die Rechnung hat keine Positionen.");
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Each negative price gets its own issue; a price of 0 passes. The number counts from 1, as
    // the line ids in the XML do.
    if (items[i].unit_price_cents < 0) {
      issues.add("items", "BT-146", "BR-27",
                 fmt::format("Einzelpreis der Position {} ist negativ.", i + 1));
    }
  }
}

}  // namespace

Json xrechnung_issue_json(const XRechnungIssue& issue) {
  Json out = Json::object();
  out["field"] = issue.field;
  out["bt"] = issue.bt;
  // The key stays in the object even without a rule, so readers find the same four keys in each
  // issue.
  out["rule"] = or_null(issue.rule);
  out["message"] = issue.message;
  return out;
}

std::vector<XRechnungIssue> collect_xrechnung_issues(const InvoiceRecord& invoice,
                                                     std::span<const InvoiceItemRecord> items,
                                                     const InvoiceSettings& settings) {
  Issues issues;
  seller_issues(issues, invoice, settings);
  buyer_issues(issues, invoice);
  // The code is tested as stored, because the renderer writes it untrimmed into the document and
  // into each amount.
  if (!base::is_iso_currency_code(invoice.currency)) {
    issues.add("currency", "BT-5", "BR-CL-04", "Währung ist kein ISO-4217-Code (z. B. EUR).");
  }
  date_issues(issues, invoice);
  item_issues(issues, items);
  return issues.take();
}

}  // namespace mirevast::invoicing
