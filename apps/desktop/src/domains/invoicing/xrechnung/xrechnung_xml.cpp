/*
 * Renders an invoice as UBL text, line by line, into one string. The seller is first put together
 * from the settings and the tax identity kept on the invoice; the renderer then recomputes the tax
 * breakdown from the positions and passes the buffer to one helper per section, in the sequence
 * the UBL schema prescribes. The buffer escapes nothing, so free text has to go through xml_escape
 * on its way in. Blank optional parts are left out silently, which is why completeness must be
 * checked before rendering.
 */
#include "domains/invoicing/xrechnung/xrechnung_xml.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/money_text.hpp"
#include "base/unicode_space.hpp"
#include "domains/invoicing/present_text.hpp"
#include "domains/invoicing/stored_tax_breakdown.hpp"

namespace mirevast::invoicing {

namespace {

// Finished markup, written without escaping.
constexpr std::string_view kXmlSmallBusinessNote =
    "<cbc:Note>Gemäß § 19 Abs. 1 UStG wird keine Umsatzsteuer berechnet "
    "(Kleinunternehmerregelung).</cbc:Note>";
constexpr std::string_view kVatScheme = "<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>";

// Turns blank text into an unset value, so that the fallbacks apply later: a country code of two
// spaces ends up as "DE".
std::optional<std::string> trimmed(std::string_view text) {
  const std::string_view kept = base::trim_white_space(text);
  return kept.empty() ? std::nullopt : std::optional<std::string>(kept);
}

// Characters XML 1.0 cannot hold: the C0 controls but tab, line feed and carriage return, and
// U+FFFE and U+FFFF (EF BF BE, EF BF BF).
std::size_t unrepresentable_at(std::string_view text, std::size_t i) {
  // char may be signed. Without the cast, the bytes of an umlaut would be negative, count as less
  // than 0x20 and be dropped.
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
    return 1;
  }
  // Masking the lowest bit lets one comparison match both BE and BF. The length test comes first,
  // so a sequence cut off at the end of the text is not read past.
  if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
      (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
    return 3;
  }
  return 0;
}

// Works byte by byte, which is sound for UTF-8 because the five markup characters are ASCII and do
// not occur inside a multi-byte sequence. Both kinds of quote are replaced, so the result also
// fits into an attribute value.
std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const std::size_t dropped = unrepresentable_at(text, i)) {
      // The loop adds the last step itself: for a three-byte character i moves on by 2 here and by
      // 1 in the loop header.
      i += dropped - 1;
      continue;
    }
    switch (text[i]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += text[i];
    }
  }
  return out;
}

// The small-business rule wins over the rate: 1900 gives "S" and 0 gives "Z", but under the rule
// both give "E".
std::string_view category(std::int64_t rate_bp, bool small_business) {
  if (small_business) {
    return "E";
  }
  return rate_bp > 0 ? "S" : "Z";
}

// An append-only buffer of indented lines. It does not track open elements, so each helper has to
// close what it opens.
class Xml {
 public:
  Xml() { out_.reserve(4096); }

  void line(int indent, std::string_view text) {
    // The indent must not be negative, since the cast would turn it into a huge count.
    out_.append(static_cast<std::size_t>(indent), ' ');
    out_ += text;
    out_ += '\n';
  }

  // <element>value</element>, the value already escaped or generated.
  void value(int indent, std::string_view element, std::string_view text) {
    line(indent, fmt::format("<{0}>{1}</{0}>", element, text));
  }

  // The attribute value is placed between double quotes as it is, so it must be escaped beforehand
  // just like the text.
  void value(int indent, std::string_view element, std::string_view attribute,
             std::string_view attribute_value, std::string_view text) {
    line(indent,
         fmt::format("<{0} {1}=\"{2}\">{3}</{0}>", element, attribute, attribute_value, text));
  }

  void amount(int indent, std::string_view element, std::string_view currency, std::int64_t cents) {
    value(indent, element, "currencyID", currency, base::machine_money_amount(cents));
  }

  // Moves the text out and leaves the buffer unspecified, so nothing should be written afterwards.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

void endpoint(Xml& xml, const std::optional<std::string>& address,
              const std::optional<std::string>& scheme) {
  // Without an address the whole element is left out, since a scheme alone identifies nobody. A
  // blank scheme falls back to "EM", the code for e-mail addresses.
  if (!is_present(address)) {
    return;
  }
  xml.value(6, "cbc:EndpointID", "schemeID", xml_escape(is_present(scheme) ? *scheme : "EM"),
            xml_escape(*address));
}

// The first non-blank line of a free-text address as the street, the others joined as the
// additional street name.
void street_lines(Xml& xml, std::string_view address) {
  // The views point into the address, so nothing is copied until the text is escaped. "Haus
  // A\r\n\r\nHof 2\nEtage 3" leaves three lines: "Haus A" becomes the street, and "Hof 2, Etage 3"
  // the additional name.
  std::vector<std::string_view> lines;
  while (!address.empty()) {
    const std::size_t end = address.find('\n');
    std::string_view line = address.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    line = base::trim_white_space(line);
    if (!line.empty()) {
      lines.push_back(line);
    }
    // After the last line the rest is set to empty explicitly: npos + 1 wraps to 0, and substr
    // would return the same text again without end.
    address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
  }
  // An address of nothing but white space writes no street element at all, rather than an empty
  // one.
  if (lines.empty()) {
    return;
  }
  xml.value(8, "cbc:StreetName", xml_escape(lines.front()));
  if (lines.size() == 1) {
    return;
  }
  std::string rest(lines[1]);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    rest += ", ";
    rest += lines[i];
  }
  xml.value(8, "cbc:AdditionalStreetName", xml_escape(rest));
}

// City comes before postal code because the schema fixes that sequence. The country is written
// unconditionally, so callers have to pass their default for a blank one.
void postal_address(Xml& xml, std::string_view address, const std::optional<std::string>& city,
                    const std::optional<std::string>& postal_code, std::string_view country) {
  xml.line(6, "<cac:PostalAddress>");
  street_lines(xml, address);
  if (is_present(city)) {
    xml.value(8, "cbc:CityName", xml_escape(*city));
  }
  if (is_present(postal_code)) {
    xml.value(8, "cbc:PostalZone", xml_escape(*postal_code));
  }
  xml.line(8, "<cac:Country><cbc:IdentificationCode>" + xml_escape(country) +
                  "</cbc:IdentificationCode></cac:Country>");
  xml.line(6, "</cac:PostalAddress>");
}

// Called once per identity, so a party with both gets two blocks and a blank id gets none. The
// scheme is a constant of this code and is not escaped.
void tax_scheme(Xml& xml, const std::optional<std::string>& id, std::string_view scheme) {
  if (!is_present(id)) {
    return;
  }
  xml.line(6, "<cac:PartyTaxScheme>");
  xml.value(8, "cbc:CompanyID", xml_escape(*id));
  xml.line(8, fmt::format("<cac:TaxScheme><cbc:ID>{}</cbc:ID></cac:TaxScheme>", scheme));
  xml.line(6, "</cac:PartyTaxScheme>");
}

void contact(Xml& xml, const XRechnungSeller& s) {
  // The same condition under which the readiness check reports BG-6: a name without phone or
  // e-mail does not make a contact.
  if (!is_present(s.issuer_contact_phone) && !is_present(s.issuer_contact_email)) {
    return;
  }
  xml.line(6, "<cac:Contact>");
  if (is_present(s.issuer_contact_name)) {
    xml.value(8, "cbc:Name", xml_escape(*s.issuer_contact_name));
  }
  if (is_present(s.issuer_contact_phone)) {
    xml.value(8, "cbc:Telephone", xml_escape(*s.issuer_contact_phone));
  }
  if (is_present(s.issuer_contact_email)) {
    xml.value(8, "cbc:ElectronicMail", xml_escape(*s.issuer_contact_email));
  }
  xml.line(6, "</cac:Contact>");
}

void supplier(Xml& xml, const XRechnungSeller& s) {
  xml.line(2, "<cac:AccountingSupplierParty>");
  xml.line(4, "<cac:Party>");
  endpoint(xml, s.issuer_electronic_address, s.issuer_electronic_address_scheme);
  // The conditional makes a temporary string, which lives until the call returns and so outlasts
  // the view parameter.
  postal_address(xml, s.issuer_address, s.issuer_city, s.issuer_postal_code,
                 is_present(s.issuer_country_code) ? *s.issuer_country_code : "DE");
  tax_scheme(xml, s.issuer_vat_id, "VAT");
  tax_scheme(xml, s.issuer_tax_number, "FC");
  xml.line(6, "<cac:PartyLegalEntity>");
  xml.value(8, "cbc:RegistrationName", xml_escape(s.issuer_name));
  xml.line(6, "</cac:PartyLegalEntity>");
  contact(xml, s);
  xml.line(4, "</cac:Party>");
  xml.line(2, "</cac:AccountingSupplierParty>");
}

void customer(Xml& xml, const InvoiceRecord& invoice) {
  xml.line(2, "<cac:AccountingCustomerParty>");
  xml.line(4, "<cac:Party>");
  endpoint(xml, invoice.customer_electronic_address, invoice.customer_electronic_address_scheme);
  // The customer's code comes straight from the record, not through trimmed, so blankness is
  // tested here before the default is chosen.
  const bool blank_country = is_blank(invoice.customer_country_code);
  postal_address(xml, invoice.customer_address, invoice.customer_city, invoice.customer_postal_code,
                 blank_country ? std::string_view("DE") : invoice.customer_country_code);
  xml.line(6, "<cac:PartyLegalEntity>");
  xml.value(8, "cbc:RegistrationName", xml_escape(invoice.customer_name));
  xml.line(6, "</cac:PartyLegalEntity>");
  xml.line(4, "</cac:Party>");
  xml.line(2, "</cac:AccountingCustomerParty>");
}

void payment_means(Xml& xml, const XRechnungSeller& s) {
  if (is_blank(s.bank_iban)) {
    return;
  }
  std::string iban;
  // People type an IBAN in groups, while the document needs it in one piece: "DE12 3456" becomes
  // "DE123456".
  for (const char c : s.bank_iban) {
    if (c != ' ') {
      iban += c;
    }
  }
  xml.line(2, "<cac:PaymentMeans>");
  xml.line(4, "<cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>");
  xml.line(4, "<cac:PayeeFinancialAccount>");
  xml.value(6, "cbc:ID", xml_escape(iban));
  // The bank code is optional: the readiness check does not ask for it, and the branch element
  // appears only when it is given.
  if (!is_blank(s.bank_bic)) {
    xml.line(6, "<cac:FinancialInstitutionBranch>");
    xml.value(8, "cbc:ID", xml_escape(s.bank_bic));
    xml.line(6, "</cac:FinancialInstitutionBranch>");
  }
  xml.line(4, "</cac:PayeeFinancialAccount>");
  xml.line(2, "</cac:PaymentMeans>");
}

void tax_total(Xml& xml, const TaxBreakdown& breakdown, std::string_view currency,
               bool small_business, bool has_items) {
  // A copy, because a group may be added for the output while the breakdown itself stays as
  // computed for the monetary totals.
  std::vector<TaxRateGroup> groups = breakdown.groups;
  // Every invoice needs one VAT breakdown, also an exempt one whose positions add up to 0.
  if (small_business && has_items && groups.empty()) {
    groups.push_back({0, 0, 0, 0});
  }
  xml.line(2, "<cac:TaxTotal>");
  xml.amount(4, "cbc:TaxAmount", currency, breakdown.tax_cents);
  for (const TaxRateGroup& group : groups) {
    xml.line(4, "<cac:TaxSubtotal>");
    xml.amount(6, "cbc:TaxableAmount", currency, group.net_cents);
    xml.amount(6, "cbc:TaxAmount", currency, group.tax_cents);
    xml.line(6, "<cac:TaxCategory>");
    xml.value(8, "cbc:ID", category(group.tax_rate_bp, small_business));
    // Basis points have two implied decimals just as cents do, so the money formatter also serves
    // for the percentage: 1900 becomes 19.00.
    xml.value(8, "cbc:Percent", base::machine_money_amount(group.tax_rate_bp));
    if (small_business) {
      xml.line(8,
               "<cbc:TaxExemptionReason>Kleinunternehmer gemäß § 19 UStG</cbc:TaxExemptionReason>");
    }
    xml.line(8, kVatScheme);
    xml.line(6, "</cac:TaxCategory>");
    xml.line(4, "</cac:TaxSubtotal>");
  }
  xml.line(2, "</cac:TaxTotal>");
}

// The document has no allowances, charges or prepayments, so the sum of the lines equals the
// amount before tax, and the payable amount equals the gross. With 10000 net and 1900 tax the four
// values are 100.00, 100.00, 119.00 and 119.00.
void monetary_total(Xml& xml, const TaxBreakdown& breakdown, std::string_view currency) {
  xml.line(2, "<cac:LegalMonetaryTotal>");
  xml.amount(4, "cbc:LineExtensionAmount", currency, breakdown.net_cents);
  xml.amount(4, "cbc:TaxExclusiveAmount", currency, breakdown.net_cents);
  xml.amount(4, "cbc:TaxInclusiveAmount", currency, breakdown.gross_cents);
  xml.amount(4, "cbc:PayableAmount", currency, breakdown.gross_cents);
  xml.line(2, "</cac:LegalMonetaryTotal>");
}

void invoice_lines(Xml& xml, std::span<const InvoiceItemRecord> items, std::string_view currency,
                   bool small_business) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const InvoiceItemRecord& item = items[i];
    xml.line(2, "<cac:InvoiceLine>");
    // Numbered by place in the list, from 1, so the items must come in the order they should
    // appear.
    xml.value(4, "cbc:ID", std::to_string(i + 1));
    xml.value(4, "cbc:InvoicedQuantity", "unitCode", "C62", std::to_string(item.quantity));
    // The same line total that taxable_lines_of feeds into the breakdown, so these amounts add up
    // to the document's LineExtensionAmount.
    xml.amount(4, "cbc:LineExtensionAmount", currency, item.line_total_cents);
    xml.line(4, "<cac:Item>");
    xml.value(6, "cbc:Name", xml_escape(item.description));
    xml.line(6, "<cac:ClassifiedTaxCategory>");
    xml.value(8, "cbc:ID", category(item.tax_rate_bp, small_business));
    // A position keeps its own rate in the record even under the small-business rule. It is
    // overridden here to agree with the tax group, whose rate is 0.
    xml.value(8, "cbc:Percent",
              small_business ? "0.00" : base::machine_money_amount(item.tax_rate_bp));
    xml.line(8, kVatScheme);
    xml.line(6, "</cac:ClassifiedTaxCategory>");
    xml.line(4, "</cac:Item>");
    xml.line(4, "<cac:Price>");
    xml.amount(6, "cbc:PriceAmount", currency, item.unit_price_cents);
    xml.line(4, "</cac:Price>");
    xml.line(2, "</cac:InvoiceLine>");
  }
}

}  // namespace

XRechnungSeller xrechnung_seller(const InvoiceSettings& settings, const InvoiceRecord& invoice) {
  // The values are assigned by position, so their order must follow the fields of XRechnungSeller.
  // Several neighbours have the same type, and swapping two of them would still compile.
  return {settings.issuer_name,
          settings.issuer_address,
          settings.bank_iban,
          settings.bank_bic,
          invoice.issuer_tax_number,
          invoice.issuer_vat_id,
          trimmed(settings.issuer_postal_code),
          trimmed(settings.issuer_city),
          trimmed(settings.issuer_country_code),
          trimmed(settings.issuer_electronic_address),
          trimmed(settings.issuer_electronic_address_scheme),
          trimmed(settings.issuer_contact_name),
          trimmed(settings.issuer_contact_phone),
          trimmed(settings.issuer_contact_email)};
}

std::string render_xrechnung_xml(const InvoiceRecord& invoice,
                                 std::span<const InvoiceItemRecord> items,
                                 const XRechnungSeller& seller) {
  const bool small_business = invoice.small_business != 0;
  // Computed from the positions and not taken from the stored totals. The export has already made
  // sure that both agree.
  const TaxBreakdown breakdown = compute_tax_breakdown(taxable_lines_of(items), small_business);
  // Escaped once here; the helpers below put it into currencyID attributes without escaping it
  // again.
  const std::string currency = xml_escape(invoice.currency);

  Xml xml;
  xml.line(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
  // The start tag runs over three lines and is closed only by the last namespace, so no element
  // may be written in between.
  xml.line(0, R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2")");
  xml.line(
      9, R"(xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2")");
  xml.line(9,
           R"(xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">)");
  xml.line(2,
           "<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:"
           "xrechnung_3.0</cbc:CustomizationID>");
  xml.line(2, "<cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID>");
  xml.value(2, "cbc:ID", xml_escape(invoice.invoice_number));
  xml.value(2, "cbc:IssueDate", xml_escape(invoice.issued_on));
  // Tests only whether the date is set, so a blank one would give an empty element. The readiness
  // check reports such a date before an export gets here.
  if (invoice.due_on) {
    xml.value(2, "cbc:DueDate", xml_escape(*invoice.due_on));
  }
  xml.line(2, "<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>");
  if (small_business) {
    xml.line(2, kXmlSmallBusinessNote);
  }
  xml.value(2, "cbc:DocumentCurrencyCode", currency);
  if (is_present(invoice.buyer_reference)) {
    xml.value(2, "cbc:BuyerReference", xml_escape(*invoice.buyer_reference));
  }
  // The period hangs on the start date. Without an end the start is used twice, so a service on
  // 2024-05-03 alone becomes a period from that day to the same day.
  if (invoice.service_date_from) {
    xml.line(2, "<cac:InvoicePeriod>");
    xml.value(4, "cbc:StartDate", xml_escape(*invoice.service_date_from));
    xml.value(4, "cbc:EndDate",
              xml_escape(invoice.service_date_to.value_or(*invoice.service_date_from)));
    xml.line(2, "</cac:InvoicePeriod>");
  }
  supplier(xml, seller);
  customer(xml, invoice);
  payment_means(xml, seller);
  // Whether there are positions is passed separately, because an empty list of groups can mean
  // either no positions or nets that add up to 0.
  tax_total(xml, breakdown, currency, small_business, !items.empty());
  monetary_total(xml, breakdown, currency);
  invoice_lines(xml, items, currency, small_business);
  xml.line(0, "</Invoice>");
  return xml.take();
}

}  // namespace mirevast::invoicing
