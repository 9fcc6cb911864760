#pragma once
// The amount cell of a statement as signed cents. "€", "EUR" and every blank go; a leading
// minus is money out; a sole "," or "." is the decimal point, and with both the last one is,
// the other being the thousands separator. The decimal text is rounded half away from zero
// to the cent as written, never through a binary fraction. No exponent and no word for
// infinity: what the sums of the bookings could not hold is no amount.

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirevast::banking {

// The largest magnitude a booking may have: ten trillion euros.
inline constexpr std::int64_t kMaxAmountCents = 1'000'000'000'000'000;

// None for a cell that is no amount.
std::optional<std::int64_t> parse_statement_amount(std::string_view cell);

}  // namespace mirevast::banking
