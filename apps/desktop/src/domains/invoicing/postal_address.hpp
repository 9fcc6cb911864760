#pragma once
// The address block of a party on the invoice: the address text as typed, and beneath it the
// postal code and city kept in their own fields, unless the text already names them. A full
// address is a required detail of an invoice (§ 14 UStG), and most users type only the street.

#include <string>
#include <string_view>

namespace mirevast::invoicing {

std::string address_with_place(std::string_view address, std::string_view postal_code,
                               std::string_view city);

}  // namespace mirevast::invoicing
