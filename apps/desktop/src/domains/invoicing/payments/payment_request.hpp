#pragma once
// What a booked payment must be, locally and in the cloud alike, before anything is written: an
// amount above 0, a real "YYYY-MM-DD" date, and one of the payment kinds the front end and the
// assistant offer. A payment cannot be corrected in place, so a wrong one is refused at once.

#include <cstdint>
#include <expected>
#include <string_view>

#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::invoicing {

// "bank_transfer", "cash", "card", "paypal", "other".
bool is_payment_method(std::string_view method);

// Each refusal is marked as nothing written.
std::expected<void, InvoicingError> check_payment_request(std::int64_t amount_cents,
                                                          std::string_view paid_on,
                                                          std::string_view method);

}  // namespace mirevast::invoicing
