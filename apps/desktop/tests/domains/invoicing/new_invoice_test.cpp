// A new invoice before it is numbered: the two refusals, the lines and their rates, the due
// date, the time of supply and what is copied and cleaned from the settings and the request.

#include "domains/invoicing/new_invoice.hpp"

#include <gtest/gtest.h>

#include "domains/invoicing/invoicing_error_commands.hpp"

namespace mirevast::invoicing {
namespace {

NewInvoiceRequest request_of(std::vector<InvoiceLineItemInput> items) {
  NewInvoiceRequest request;
  request.customer_name = "  Müller  ";
  request.issued_on = "2024-12-20";
  request.items = std::move(items);
  request.currency = "EUR";
  request.tax_rate_bp = 1900;
  return request;
}

InvoicingError::Kind refusal(const NewInvoiceRequest& request) {
  auto built = build_new_invoice(request, {});
  EXPECT_FALSE(built);
  return built ? InvoicingError::Kind::database : built.error().kind;
}

TEST(NewInvoice, RefusesABlankNameBeforeMissingPositions) {
  NewInvoiceRequest request = request_of({});
  request.customer_name = " \t\u00a0";
  EXPECT_EQ(refusal(request), InvoicingError::Kind::customer_name_empty);
  EXPECT_EQ(to_failure(invoicing_error(InvoicingError::Kind::customer_name_empty)).message,
            "Der Kundenname darf nicht leer sein.");
  EXPECT_EQ(refusal(request_of({})), InvoicingError::Kind::no_items);
  EXPECT_EQ(to_failure(invoicing_error(InvoicingError::Kind::no_items)).message,
            "Eine Rechnung benötigt mindestens eine Position.");
}

TEST(NewInvoice, TakesEachPositionsOwnRateOrTheDefault) {
  const auto built = build_new_invoice(request_of({{"Beratung", 3, 1999, std::nullopt},
                                                   {"Buch", 1, 150, 700},
                                                   {"Extra", 2, 1000, std::nullopt}}),
                                       {});
  ASSERT_TRUE(built);
  EXPECT_EQ(built->lines[0], (InvoiceLine{"Beratung", 3, 1999, 5997, 1900}));
  EXPECT_EQ(built->lines[1].tax_rate_bp, 700);
  EXPECT_EQ(built->breakdown.groups.size(), 2u);
  EXPECT_EQ(built->breakdown.groups[0].tax_rate_bp, 700);
  EXPECT_EQ(built->tax_rate_bp, 0);

  const auto single = build_new_invoice(request_of({{"A", 1, 100, 1900}, {"B", 1, 100, 1900}}), {});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->tax_rate_bp, 1900);

  InvoiceSettings small;
  small.small_business = true;
  const auto exempt = build_new_invoice(request_of({{"A", 1, 1000, 1900}}), small);
  ASSERT_TRUE(exempt);
  EXPECT_EQ(exempt->breakdown.groups, (std::vector<TaxRateGroup>{{0, 1000, 0, 1000}}));
  EXPECT_EQ(exempt->tax_rate_bp, 0);
  EXPECT_EQ(exempt->lines[0].tax_rate_bp, 1900);  // positions keep their rate
  EXPECT_TRUE(exempt->small_business);
}

TEST(NewInvoice, FixesTheDueDateFromThePaymentTerms) {
  struct Case {
    std::string issued_on;
    std::int64_t terms;
    std::optional<std::string> due_on;
    std::string prefix;
  };
  for (const Case& c :
       {Case{"2024-12-20", 14, "2025-01-03", "2024"}, Case{"2025-03-20", 14, "2025-04-03", "2025"},
        Case{"2024-02-15", 14, "2024-02-29", "2024"}, Case{"2025-03-20", 0, std::nullopt, "2025"},
        Case{"2025-03-20", -3, std::nullopt, "2025"}, Case{"15.03.2025", 14, std::nullopt, "15.0"},
        Case{"", 14, std::nullopt, "0000"}, Case{"abc\xc3\xa4", 14, std::nullopt, "0000"},
        Case{"ab\xc3\xa4-01", 14, std::nullopt, "ab\xc3\xa4"},
        Case{"2025-03-20", 100'000'000'000, std::nullopt, "2025"}}) {
    NewInvoiceRequest request = request_of({{"A", 1, 100, std::nullopt}});
    request.issued_on = c.issued_on;
    InvoiceSettings settings;
    settings.payment_terms_days = c.terms;
    const auto built = build_new_invoice(request, settings);
    ASSERT_TRUE(built) << c.issued_on;
    EXPECT_EQ(built->due_on, c.due_on) << c.issued_on << " + " << c.terms;
    EXPECT_EQ(built->number_prefix, c.prefix) << c.issued_on;
  }
}

TEST(NewInvoice, CopiesTheIssuerAndCleansTheBuyerFields) {
  NewInvoiceRequest request = request_of({{"A", 1, 100, std::nullopt}});
  request.customer_postal_code = "  10115 ";
  request.customer_city = "";
  request.buyer_reference = "   ";
  request.customer_country_code = " at ";
  InvoiceSettings settings;
  settings.issuer_tax_number = "   ";
  settings.issuer_vat_id = " DE123456789 ";
  const auto built = build_new_invoice(request, settings);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->issuer_tax_number, std::nullopt);
  EXPECT_EQ(built->issuer_vat_id, "DE123456789");
  EXPECT_EQ(built->customer_postal_code, "10115");
  EXPECT_EQ(built->customer_city, std::nullopt);
  EXPECT_EQ(built->buyer_reference, std::nullopt);
  EXPECT_EQ(built->customer_country_code, "at");  // no default and no upper-casing here
  EXPECT_EQ(built->service_date_from, "2024-12-20");
  EXPECT_EQ(built->service_date_to, std::nullopt);
}

TEST(NewInvoice, AcceptsOnlyRealIssueDates) {
  for (std::string_view good : {"2025-03-20", "2024-02-29"}) {
    EXPECT_TRUE(check_issue_date(good)) << good;
  }
  for (std::string_view bad :
       {"15.03.2025", "2025-02-29", "2025-3-20", "2025-03-20 ", "", "%%%%"}) {
    const auto checked = check_issue_date(bad);
    ASSERT_FALSE(checked) << bad;
    EXPECT_EQ(to_failure(checked.error()).message,
              "Das Rechnungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein.");
  }
}

}  // namespace
}  // namespace mirevast::invoicing
