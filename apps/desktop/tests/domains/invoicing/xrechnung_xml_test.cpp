// The XRechnung text of a stored invoice: the whole document of a two-rate invoice line by
// line, then the variants the line table and the receivers' rules single out.

#include "domains/invoicing/xrechnung/xrechnung_xml.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mirevast::invoicing {
namespace {

// Renders invoices to XML and compares the text. two_rates() gives the base document; one test
// matches its whole output against a fixed head plus positions built by line_of, the next applies
// a change to a fresh copy and looks for parts that must or must not occur. The last test covers
// the step before rendering, where xrechnung_seller joins settings and invoice into the seller.
// Matching goes by plain text, so indentation and element order count as well.
struct Document {
  InvoiceRecord invoice;
  std::vector<InvoiceItemRecord> items;
  XRechnungSeller seller;

  std::string xml() const { return render_xrechnung_xml(invoice, items, seller); }
};

// No totals are set on the invoice; the amounts in the document come from the positions. 3750 at
// 19 % is 712.5, rounded to 713, and 150 at 7 % is 10.5, rounded to 11, so the tax is 7.24 and the
// gross 39.00 + 7.24 = 46.24. A value changed here has to change in the expected head and in the
// variants that search for it.
Document two_rates() {
  Document d;
  InvoiceRecord& i = d.invoice;
  i.invoice_number = "2025-001";
  i.issued_on = "2025-03-20";
  i.due_on = "2025-04-03";
  i.currency = "EUR";
  i.buyer_reference = "04011000-1";
  // There is no end date, so the document repeats 2025-03-20 as EndDate.
  i.service_date_from = "2025-03-20";
  i.customer_name = "Müller & Söhne";
  // The carriage returns and the empty line vanish, leaving one street line and one additional
  // line.
  i.customer_address = "Musterstraße 1\r\n\r\n12345 Berlin\r\n";
  i.customer_postal_code = "12345";
  i.customer_city = "Berlin";
  i.customer_country_code = "DE";
  i.customer_electronic_address = "einkauf@mueller.example";
  // The last four numbers are quantity, unit price, line total and rate. The angle brackets have
  // to come out escaped.
  d.items = {{1, 1, "Beratung <vor Ort>", 3, 1250, 3750, 1900}, {2, 1, "Porto", 1, 150, 150, 700}};
  XRechnungSeller& s = d.seller;
  s.issuer_name = "Beispiel GmbH";
  s.issuer_address = "Hafenweg 2";
  // Grouped with spaces here, written without them in the document.
  s.bank_iban = "DE02 1203 0000 0000 2020 51";
  s.bank_bic = "BYLADEM1001";
  // VAT id and tax number are both set, so two PartyTaxScheme blocks appear, the first marked VAT
  // and the second FC.
  s.issuer_vat_id = "DE123456789";
  s.issuer_tax_number = "12/345/67890";
  s.issuer_postal_code = "20095";
  s.issuer_city = "Hamburg";
  s.issuer_country_code = "DE";
  s.issuer_electronic_address = "rechnung@beispiel.example";
  s.issuer_contact_name = "Eva";
  s.issuer_contact_phone = "+49 40 1";
  s.issuer_contact_email = "eva@beispiel.example";
  return d;
}

// One position with its values as placeholders in braces. Category S is fixed, so the template
// does not fit positions written with E or Z.
constexpr const char* kLine = R"(
  <cac:InvoiceLine>
    <cbc:ID>{id}</cbc:ID>
    <cbc:InvoicedQuantity unitCode="C62">{quantity}</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">{total}</cbc:LineExtensionAmount>
    <cac:Item>
      <cbc:Name>{name}</cbc:Name>
      <cac:ClassifiedTaxCategory>
        <cbc:ID>S</cbc:ID>
        <cbc:Percent>{percent}</cbc:Percent>
        <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
      </cac:ClassifiedTaxCategory>
    </cac:Item>
    <cac:Price>
      <cbc:PriceAmount currencyID="EUR">{price}</cbc:PriceAmount>
    </cac:Price>
  </cac:InvoiceLine>)";

// Drops the newline with which the raw string begins, then fills each placeholder once; the 2
// counts the braces. A key the template lacks makes find return npos and replace throw
// std::out_of_range, while a placeholder left out stays in the text and fails the comparison.
// Inserted values are searched as well, so none may contain a placeholder that is filled later.
std::string line_of(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text = std::string(kLine).substr(1);
  for (const auto& [key, value] : values) {
    text.replace(text.find("{" + key + "}"), key.size() + 2, value);
  }
  return text + "\n";
}

TEST(XRechnungXml, WritesTheWholeDocumentLineByLine) {
  // The tax subtotals stand in ascending rate order, 7 before 19, while the positions after them
  // keep the order of the items. The raw string ends with a newline, so the first position can
  // follow directly.
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
         xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
         xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0</cbc:CustomizationID>
  <cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID>
  <cbc:ID>2025-001</cbc:ID>
  <cbc:IssueDate>2025-03-20</cbc:IssueDate>
  <cbc:DueDate>2025-04-03</cbc:DueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cbc:BuyerReference>04011000-1</cbc:BuyerReference>
  <cac:InvoicePeriod>
    <cbc:StartDate>2025-03-20</cbc:StartDate>
    <cbc:EndDate>2025-03-20</cbc:EndDate>
  </cac:InvoicePeriod>
  <cac:AccountingSupplierParty>
    <cac:Party>
      <cbc:EndpointID schemeID="EM">rechnung@beispiel.example</cbc:EndpointID>
      <cac:PostalAddress>
        <cbc:StreetName>Hafenweg 2</cbc:StreetName>
        <cbc:CityName>Hamburg</cbc:CityName>
        <cbc:PostalZone>20095</cbc:PostalZone>
        <cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country>
      </cac:PostalAddress>
      <cac:PartyTaxScheme>
        <cbc:CompanyID>DE123456789</cbc:CompanyID>
        <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
      </cac:PartyTaxScheme>
      <cac:PartyTaxScheme>
        <cbc:CompanyID>12/345/67890</cbc:CompanyID>
        <cac:TaxScheme><cbc:ID>FC</cbc:ID></cac:TaxScheme>
      </cac:PartyTaxScheme>
      <cac:PartyLegalEntity>
        <cbc:RegistrationName>Beispiel GmbH</cbc:RegistrationName>
      </cac:PartyLegalEntity>
      <cac:Contact>
        <cbc:Name>Eva</cbc:Name>
        <cbc:Telephone>+49 40 1</cbc:Telephone>
        <cbc:ElectronicMail>eva@beispiel.example</cbc:ElectronicMail>
      </cac:Contact>
    </cac:Party>
  </cac:AccountingSupplierParty>
  <cac:AccountingCustomerParty>
    <cac:Party>
      <cbc:EndpointID schemeID="EM">einkauf@mueller.example</cbc:EndpointID>
      <cac:PostalAddress>
        <cbc:StreetName>Musterstraße 1</cbc:StreetName>
        <cbc:AdditionalStreetName>12345 Berlin</cbc:AdditionalStreetName>
        <cbc:CityName>Berlin</cbc:CityName>
        <cbc:PostalZone>12345</cbc:PostalZone>
        <cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country>
      </cac:PostalAddress>
      <cac:PartyLegalEntity>
        <cbc:RegistrationName>Müller &amp; Söhne</cbc:RegistrationName>
      </cac:PartyLegalEntity>
    </cac:Party>
  </cac:AccountingCustomerParty>
  <cac:PaymentMeans>
    <cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>
    <cac:PayeeFinancialAccount>
      <cbc:ID>DE02120300000000202051</cbc:ID>
      <cac:FinancialInstitutionBranch>
        <cbc:ID>BYLADEM1001</cbc:ID>
      </cac:FinancialInstitutionBranch>
    </cac:PayeeFinancialAccount>
  </cac:PaymentMeans>
  <cac:TaxTotal>
    <cbc:TaxAmount currencyID="EUR">7.24</cbc:TaxAmount>
    <cac:TaxSubtotal>
      <cbc:TaxableAmount currencyID="EUR">1.50</cbc:TaxableAmount>
      <cbc:TaxAmount currencyID="EUR">0.11</cbc:TaxAmount>
      <cac:TaxCategory>
        <cbc:ID>S</cbc:ID>
        <cbc:Percent>7.00</cbc:Percent>
        <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
      </cac:TaxCategory>
    </cac:TaxSubtotal>
    <cac:TaxSubtotal>
      <cbc:TaxableAmount currencyID="EUR">37.50</cbc:TaxableAmount>
      <cbc:TaxAmount currencyID="EUR">7.13</cbc:TaxAmount>
      <cac:TaxCategory>
        <cbc:ID>S</cbc:ID>
        <cbc:Percent>19.00</cbc:Percent>
        <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
      </cac:TaxCategory>
    </cac:TaxSubtotal>
  </cac:TaxTotal>
  <cac:LegalMonetaryTotal>
    <cbc:LineExtensionAmount currencyID="EUR">39.00</cbc:LineExtensionAmount>
    <cbc:TaxExclusiveAmount currencyID="EUR">39.00</cbc:TaxExclusiveAmount>
    <cbc:TaxInclusiveAmount currencyID="EUR">46.24</cbc:TaxInclusiveAmount>
    <cbc:PayableAmount currencyID="EUR">46.24</cbc:PayableAmount>
  </cac:LegalMonetaryTotal>
)";
  // Names are passed already escaped, because line_of inserts its values unchanged.
  const std::string expected = head +
                               line_of({{"id", "1"},
                                        {"quantity", "3"},
                                        {"total", "37.50"},
                                        {"name", "Beratung &lt;vor Ort&gt;"},
                                        {"percent", "19.00"},
                                        {"price", "12.50"}}) +
                               line_of({{"id", "2"},
                                        {"quantity", "1"},
                                        {"total", "1.50"},
                                        {"name", "Porto"},
                                        {"percent", "7.00"},
                                        {"price", "1.50"}}) +
                               "</Invoice>\n";
  EXPECT_EQ(two_rates().xml(), expected);
}

TEST(XRechnungXml, WritesEachVariantAsTheRulesAsk) {
  struct Case {
    const char* what;
    std::function<void(Document&)> change;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // In the first case no position keeps category S, although the items still carry 1900 and 700: a
  // small business is written with E at 0.00, and its note stands right after the type code.
  const Case cases[] = {
      {"small business",
       [](Document& d) { d.invoice.small_business = 1; },
       {"  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>\n  <cbc:Note>Gemäß § 19 Abs. 1 UStG "
        "wird keine Umsatzsteuer berechnet (Kleinunternehmerregelung).</cbc:Note>\n",
        "<cbc:TaxAmount currencyID=\"EUR\">0.00</cbc:TaxAmount>\n    <cac:TaxSubtotal>\n      "
        "<cbc:TaxableAmount currencyID=\"EUR\">39.00</cbc:TaxableAmount>",
        "<cbc:ID>E</cbc:ID>\n        <cbc:Percent>0.00</cbc:Percent>\n        "
        "<cbc:TaxExemptionReason>Kleinunternehmer gemäß § 19 UStG</cbc:TaxExemptionReason>",
        "<cac:ClassifiedTaxCategory>\n        <cbc:ID>E</cbc:ID>\n        "
        "<cbc:Percent>0.00</cbc:Percent>"},
       {"<cbc:ID>S</cbc:ID>", "<cbc:Percent>19.00</cbc:Percent>"}},
      {"small business whose positions add up to nothing",
       [](Document& d) {
         d.invoice.small_business = 1;
         // 1 × 100 and -1 × 100 add up to 0. A subtotal of 0.00 must still be written, although
         // compute_tax_breakdown returns no group for a small business with a net of zero.
         d.items = {{1, 1, "Leistung", 1, 100, 100, 1900},
                    {2, 1, "Gutschrift", -1, 100, -100, 1900}};
       },
       {"<cac:TaxSubtotal>\n      <cbc:TaxableAmount currencyID=\"EUR\">0.00</cbc:TaxableAmount>",
        "<cbc:InvoicedQuantity unitCode=\"C62\">-1</cbc:InvoicedQuantity>",
        "<cbc:LineExtensionAmount currencyID=\"EUR\">-1.00</cbc:LineExtensionAmount>"},
       {}},
      {"a rate of 0",
       [](Document& d) {
         // A rate of 0 without the small-business mark gets category Z, not E. The amounts try the
         // two digits after the point: 5 cents is 0.05, and -1999 is -19.99 with a single sign.
         d.items = {{1, 1, "Buch", 1, 5, 5, 0}, {2, 1, "Minus", 1, -1999, -1999, 0}};
       },
       {"<cbc:ID>Z</cbc:ID>\n        <cbc:Percent>0.00</cbc:Percent>",
        "<cbc:PriceAmount currencyID=\"EUR\">-19.99</cbc:PriceAmount>",
        "<cbc:LineExtensionAmount currencyID=\"EUR\">0.05</cbc:LineExtensionAmount>"},
       {"<cbc:ID>S</cbc:ID>"}},
      {"three address lines, blank country, scheme given",
       [](Document& d) {
         // The first line becomes the street, and the further ones share one element, joined by a
         // comma.
         d.invoice.customer_address = "A\nB\nC";
         d.invoice.customer_country_code = "  ";
         // A scheme that is given replaces the EM seen in the base document.
         d.invoice.customer_electronic_address_scheme = "0088";
       },
       {"<cbc:StreetName>A</cbc:StreetName>\n        "
        "<cbc:AdditionalStreetName>B, C</cbc:AdditionalStreetName>",
        "<cbc:EndpointID schemeID=\"0088\">einkauf@mueller.example</cbc:EndpointID>"},
       {"<cbc:IdentificationCode>  </cbc:IdentificationCode>"}},
      {"a blank address",
       [](Document& d) { d.invoice.customer_address = " \n\t\n"; },
       {"      <cac:PostalAddress>\n        <cbc:CityName>Berlin</cbc:CityName>"},
       {"<cbc:StreetName>Musterstraße"}},
      {"a blank IBAN beside a BIC, a contact name alone",
       [](Document& d) {
         // Without an IBAN the whole payment block goes, and the BIC with it. A contact with
         // neither phone nor e-mail is left out too, even though its name is still set.
         d.seller.bank_iban = " ";
         d.seller.issuer_contact_phone.reset();
         d.seller.issuer_contact_email.reset();
       },
       {},
       {"<cac:PaymentMeans>", "BYLADEM1001", "<cac:Contact>", "<cbc:Name>Eva</cbc:Name>"}},
      {"control characters in texts",
       [](Document& d) {
         // XML 1.0 permits tab, carriage return and line feed but no other character below 0x20,
         // nor U+FFFE, whose UTF-8 bytes are ef bf be. Those are removed and the rest closes up. A
         // hex escape in a C++ literal takes as many hex digits as follow, so the next character
         // must not be one.
         d.items[0].description = std::string("Bera\x01tung\ttag\x1f\r\nzwei\xef\xbf\xbe");
         d.invoice.customer_name = std::string("M\x0bller");
       },
       {"<cbc:Name>Beratung\ttag\r\nzwei</cbc:Name>",
        "<cbc:RegistrationName>Mller</cbc:RegistrationName>"},
       {"\x01", "\x1f", "\x0b", "\xef\xbf\xbe"}},
      {"a service period",
       [](Document& d) { d.invoice.service_date_to = "2025-03-31"; },
       {"<cbc:StartDate>2025-03-20</cbc:StartDate>\n    <cbc:EndDate>2025-03-31</cbc:EndDate>"},
       {}},
      {"neither period, due date nor buyer reference",
       [](Document& d) {
         // Elements without a value are left out whole rather than written empty, and a buyer
         // reference of blanks counts as none.
         d.invoice.service_date_from.reset();
         d.invoice.due_on.reset();
         d.invoice.buyer_reference = " ";
       },
       {},
       {"<cac:InvoicePeriod>", "<cbc:DueDate>", "<cbc:BuyerReference>"}},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, so no change carries over to the next.
    Document d = two_rates();
    c.change(d);
    const std::string xml = d.xml();
    for (const std::string& part : c.present) {
      EXPECT_NE(xml.find(part), std::string::npos) << c.what << ": " << part << "\n" << xml;
    }
    for (const std::string& part : c.absent) {
      EXPECT_EQ(xml.find(part), std::string::npos) << c.what << ": " << part;
    }
    // Holds for each variant because all of them keep at least one position.
    EXPECT_TRUE(xml.ends_with("</cac:InvoiceLine>\n</Invoice>\n")) << c.what;
  }
}

TEST(XRechnungXml, TakesTheTaxIdentityFromTheInvoiceAndTrimsTheSettings) {
  InvoiceSettings settings;
  // The name keeps its outer spaces, while the city is trimmed and the blank phone becomes
  // nullopt.
  settings.issuer_name = " Beispiel GmbH ";
  // Neither this nor the tax number below may reach the seller. The VAT id comes from the invoice,
  // and the tax number stays empty because the invoice has none, with no fallback to the settings.
  settings.issuer_vat_id = "DE999999999";
  settings.issuer_tax_number = "99/999/99999";
  settings.issuer_city = "  Hamburg ";
  settings.issuer_contact_phone = " ";
  InvoiceRecord invoice;
  invoice.issuer_vat_id = "DE123456789";
  const XRechnungSeller seller = xrechnung_seller(settings, invoice);
  EXPECT_EQ(seller.issuer_name, " Beispiel GmbH ");
  EXPECT_EQ(seller.issuer_vat_id, "DE123456789");
  EXPECT_EQ(seller.issuer_tax_number, std::nullopt);
  EXPECT_EQ(seller.issuer_city, "Hamburg");
  EXPECT_EQ(seller.issuer_contact_phone, std::nullopt);
  // Country and scheme were not set above, so both are defaults.
  EXPECT_EQ(seller.issuer_country_code, "DE");
  EXPECT_EQ(seller.issuer_electronic_address_scheme, "EM");
}

}  // namespace
}  // namespace mirevast::invoicing
