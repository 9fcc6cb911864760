/*
 * Tests the amount, then the date, then the method, and stops at the first failure, so a request
 * with several faults is told of one.
 */
#include "domains/invoicing/payments/payment_request.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/calendar_date.hpp"

namespace mirevast::invoicing {

namespace {

// The comparison is exact, case included: "cash" passes, "Cash" and an empty text do not.
constexpr std::array<std::string_view, 5> kMethods = {"bank_transfer", "cash", "card", "paypal",
                                                      "other"};

}  // namespace

bool is_payment_method(std::string_view method) {
  return std::ranges::find(kMethods, method) != kMethods.end();
}

std::expected<void, InvoicingError> check_payment_request(std::int64_t amount_cents,
                                                          std::string_view paid_on,
                                                          std::string_view method) {
  // The smallest amount that passes is 1. There is no upper bound here; for a local invoice the
  // open amount sets it when the row is written.
  if (amount_cents <= 0) {
    return std::unexpected(
        refused_write(invoicing_error(InvoicingError::Kind::amount_not_positive)));
  }
  if (!base::parse_calendar_date(paid_on)) {
    return std::unexpected(refused_write(
        invoicing_error(InvoicingError::Kind::paid_on_invalid, std::string(paid_on))));
  }
  if (!is_payment_method(method)) {
    return std::unexpected(
        refused_write(invoicing_error(InvoicingError::Kind::method_invalid, std::string(method))));
  }
  return {};
}

}  // namespace mirevast::invoicing
