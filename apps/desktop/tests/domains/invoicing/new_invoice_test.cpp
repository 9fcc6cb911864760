// A new invoice before it is numbered: the refusals, the lines and their rates, the due date,
// the time of supply and what is copied and cleaned from the settings and the request.

#include "domains/invoicing/new_invoice.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "domains/invoicing/invoicing_error_commands.hpp"
#include "support/repeated_text.hpp"

namespace mirevast::invoicing {
namespace {

// Exercises build_new_invoice as a function of request and settings, without a database, and
// check_issue_date, which judges the date separately. request_of supplies a request that is
// accepted as long as its positions are, and the tests then bend single fields of it. Settings are
// left at their defaults except where issuer data, payment terms or the small-business rule
// matter. Refusals are compared by kind, and to_failure is used where the German wording counts.
NewInvoiceRequest request_of(std::vector<InvoiceLineItemInput> items) {
  NewInvoiceRequest request;
  request.customer_name = "  Müller  ";
  request.issued_on = "2024-12-20";
  request.items = std::move(items);
  request.currency = "EUR";
  request.tax_rate_bp = 1900;
  return request;
}

// If the request is accepted after all, it returns the kind database, which none of the callers
// expects, so their comparison fails too.
InvoicingError::Kind refusal(const NewInvoiceRequest& request) {
  auto built = build_new_invoice(request, {});
  EXPECT_FALSE(built);
  return built ? InvoicingError::Kind::database : built.error().kind;
}

TEST(NewInvoice, RefusesABlankNameBeforeMissingPositions) {
  NewInvoiceRequest request = request_of({});
  // The no-break space counts as blank like the space and the tab. This request has no positions
  // either, so the answer shows that the name is checked first.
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
  // 3 × 1999 = 5997. The position names no rate, so it takes the request's 1900, while "Buch"
  // keeps its own 700.
  EXPECT_EQ(built->lines[0], (InvoiceLine{"Beratung", 3, 1999, 5997, 1900}));
  EXPECT_EQ(built->lines[1].tax_rate_bp, 700);
  // Positions are gathered by rate: the two at 1900 share a group, and the lower rate comes first.
  EXPECT_EQ(built->breakdown.groups.size(), 2u);
  EXPECT_EQ(built->breakdown.groups[0].tax_rate_bp, 700);
  // With mixed rates no single one holds for the whole invoice, so its own rate is 0. When all
  // positions agree, as in the next case, it is their common rate.
  EXPECT_EQ(built->tax_rate_bp, 0);

  const auto single = build_new_invoice(request_of({{"A", 1, 100, 1900}, {"B", 1, 100, 1900}}), {});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->tax_rate_bp, 1900);

  InvoiceSettings small;
  small.small_business = true;
  const auto exempt = build_new_invoice(request_of({{"A", 1, 1000, 1900}}), small);
  ASSERT_TRUE(exempt);
  // One group at rate 0: 1000 net, no tax, 1000 gross, although the position asks for 1900.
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
  // 2024-12-20 plus 14 days crosses the year, and 2024-02-15 lands on the leap day. Terms of zero
  // or less, an unreadable date or a term beyond the calendar give no due date, but the invoice is
  // still built. The number prefix is the date's first four bytes: in "abä-01" they end with the
  // ä, while in "abcä" they would split it, so the prefix falls back to 0000, as it does for an
  // empty date.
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
  request.customer_country_code = " AT ";
  InvoiceSettings settings;
  // Text made only of blanks becomes absent, so the invoice does not carry an empty tax number;
  // other values are trimmed.
  settings.issuer_tax_number = "   ";
  settings.issuer_vat_id = " DE123456789 ";
  const auto built = build_new_invoice(request, settings);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->issuer_tax_number, std::nullopt);
  EXPECT_EQ(built->issuer_vat_id, "DE123456789");
  EXPECT_EQ(built->customer_postal_code, "10115");
  EXPECT_EQ(built->customer_city, std::nullopt);
  EXPECT_EQ(built->buyer_reference, std::nullopt);
  EXPECT_EQ(built->customer_country_code, "AT");  // no default here
  // No service date was requested, so the issue date stands in as the start, and the end stays
  // absent.
  EXPECT_EQ(built->service_date_from, "2024-12-20");
  EXPECT_EQ(built->service_date_to, std::nullopt);
}

// Numbers cannot be taken back: nothing that would wrap, overflow or state a wrong invoice
// gets past the construction.
TEST(NewInvoice, RefusesAmountsRatesDatesAndCodesThatWouldMakeAWrongInvoice) {
  using Kind = InvoicingError::Kind;
  constexpr std::int64_t kMax = kMaxAmountCents;
  struct Case {
    std::string name;
    std::function<void(NewInvoiceRequest&)> change;
    // Empty means that the changed request must be accepted, which pins the near side of each
    // limit.
    std::optional<Kind> refused;
  };
  // The list is captured by copy, since the returned function runs later, when the argument is
  // gone.
  const auto items = [](std::vector<InvoiceLineItemInput> list) {
    return [list](NewInvoiceRequest& r) { r.items = list; };
  };
  // 3037000500 squared lies just above 2^63. 4294967296 squared is 2^64, which wraps to 0 in 64
  // bits and would pass as a free position. With quantity -1 and a price over the limit, the
  // quantity is reported first. A net amount at the limit is refused once 19 % tax is added, so
  // the limit holds for the gross too. The description limit counts characters: 1000 times "ü" is
  // 2000 bytes and still fits.
  const Case cases[] = {
      {"product past 2^63", items({{"A", 3037000500, 3037000500, std::nullopt}}),
       Kind::line_amount_too_large},
      {"product wrapping to 0", items({{"A", 4294967296, 4294967296, std::nullopt}}),
       Kind::line_amount_too_large},
      {"line above the limit", items({{"A", 1, kMax + 1, 0}}), Kind::line_amount_too_large},
      {"no unit", items({{"A", 0, 100, 0}}), Kind::quantity_not_positive},
      {"a negative quantity", items({{"A", -1, kMax + 1, 0}}), Kind::quantity_not_positive},
      {"a price below zero", items({{"A", 1, -1, 0}}), Kind::unit_price_negative},
      {"a free position", items({{"A", 1, 0, 0}}), std::nullopt},
      {"line at the limit", items({{"A", 1, kMax, 0}}), std::nullopt},
      {"lines summing past it", items({{"A", 1, kMax, 0}, {"B", 1, 1, 0}}),
       Kind::invoice_amount_too_large},
      {"gross past it", items({{"A", 1, kMax, 1900}}), Kind::invoice_amount_too_large},
      {"many lines", items(std::vector<InvoiceLineItemInput>(1000, {"A", 1, kMax, 0})),
       Kind::invoice_amount_too_large},
      {"rate above 100 %", items({{"A", 1, 100, 10001}}), Kind::tax_rate_out_of_range},
      {"negative rate", items({{"A", 1, 100, -1}}), Kind::tax_rate_out_of_range},
      {"default rate used", [](NewInvoiceRequest& r) { r.tax_rate_bp = 20000; },
       Kind::tax_rate_out_of_range},
      {"default rate unused",
       [](NewInvoiceRequest& r) {
         // The default of 20000 does no harm here because the only position brings its own rate,
         // so the default is not used. 10000, which is 100 %, is the highest rate allowed; 10001
         // is refused above.
         r.tax_rate_bp = 20000;
         r.items[0].tax_rate_bp = 10000;
       },
       std::nullopt},
      {"no such start", [](NewInvoiceRequest& r) { r.service_date_from = "2025-02-30"; },
       Kind::service_date_invalid},
      {"no such end", [](NewInvoiceRequest& r) { r.service_date_to = "31.12.2024"; },
       Kind::service_date_invalid},
      {"end before start",
       [](NewInvoiceRequest& r) {
         // Both dates are valid on their own, so only their order is at fault. Where a case gives
         // just the end, the issue date 2024-12-20 is the start: the 19th is refused, and the 20th
         // passes as a period of one day.
         r.service_date_from = "2024-12-01";
         r.service_date_to = "2024-11-30";
       },
       Kind::service_period_reversed},
      {"end before the issue date", [](NewInvoiceRequest& r) { r.service_date_to = "2024-12-19"; },
       Kind::service_period_reversed},
      {"one day", [](NewInvoiceRequest& r) { r.service_date_to = "2024-12-20"; }, std::nullopt},
      {"currency", [](NewInvoiceRequest& r) { r.currency = "eur"; }, Kind::currency_invalid},
      {"no currency", [](NewInvoiceRequest& r) { r.currency = ""; }, Kind::currency_invalid},
      {"description at the limit", items({{std::string(1000, 'x'), 1, 100, 0}}), std::nullopt},
      {"description beyond it", items({{std::string(1001, 'x'), 1, 100, 0}}),
       Kind::description_too_long},
      {"counted in characters", items({{testing::repeat("ü", 1000), 1, 100, 0}}), std::nullopt},
      {"country", [](NewInvoiceRequest& r) { r.customer_country_code = "at"; },
       Kind::country_invalid},
      {"country name", [](NewInvoiceRequest& r) { r.customer_country_code = "Deutschland"; },
       Kind::country_invalid},
  };
  for (const Case& c : cases) {
    // A fresh request each time, so one case's change does not reach the next. Unchanged it would
    // be accepted, which ties a refusal to the change.
    NewInvoiceRequest request = request_of({{"A", 2, 500, std::nullopt}});
    c.change(request);
    const auto built = build_new_invoice(request, {});
    if (!c.refused) {
      EXPECT_TRUE(built) << c.name;
      continue;
    }
    ASSERT_FALSE(built) << c.name;
    EXPECT_EQ(built.error().kind, *c.refused) << c.name;
  }
  EXPECT_EQ(to_failure(invoicing_error(Kind::line_amount_too_large)).message,
            "Der Betrag einer Position ist zu groß.");
  EXPECT_EQ(to_failure(invoicing_error(Kind::tax_rate_out_of_range)).message,
            "Der Steuersatz muss zwischen 0 und 100 % liegen.");
  EXPECT_EQ(
      to_failure(invoicing_error(Kind::description_too_long)).message,
      "Die Beschreibung einer Position ist zu lang. Es sind höchstens 1.000 Zeichen möglich.");
}

TEST(NewInvoice, AcceptsOnlyRealIssueDates) {
  // 2024 is a leap year and 2025 is not, so 29 February passes here and is refused below. A
  // one-digit month and a trailing blank are refused too.
  for (std::string_view good : {"2025-03-20", "2024-02-29"}) {
    EXPECT_TRUE(check_issue_date(good)) << good;
  }
  for (std::string_view bad :
       {"15.03.2025", "2025-02-29", "2025-3-20", "2025-03-20 ", "", "%%%%"}) {
    // build_new_invoice accepts "15.03.2025" and "" as the due-date cases show, so a caller who
    // needs a real date has to run this check as well.
    const auto checked = check_issue_date(bad);
    ASSERT_FALSE(checked) << bad;
    EXPECT_EQ(to_failure(checked.error()).message,
              "Das Rechnungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein.");
  }
}

}  // namespace
}  // namespace mirevast::invoicing
