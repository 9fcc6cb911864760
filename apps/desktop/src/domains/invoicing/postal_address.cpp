/*
 * Joins a typed address with a postal code and city, adding both as a last line when the text
 * lacks either one.
 */
#include "domains/invoicing/postal_address.hpp"

#include "base/unicode_space.hpp"

namespace mirevast::invoicing {

namespace {

bool names(std::string_view address, std::string_view part) {
  // An empty part counts as named, so a blank postal code or city does not bring about the extra
  // line by itself.
  return part.empty() || address.find(part) != std::string_view::npos;
}

}  // namespace

std::string address_with_place(std::string_view address, std::string_view postal_code,
                               std::string_view city) {
  const std::string_view code = base::trim_white_space(postal_code);
  const std::string_view town = base::trim_white_space(city);
  if (names(address, code) && names(address, town)) {
    return std::string(address);
  }
  const std::string place =
      std::string(code) + (code.empty() || town.empty() ? "" : " ") + std::string(town);
  const std::string_view street = base::trim_white_space_end(address);
  return street.empty() ? place : std::string(street) + "\n" + place;
}

}  // namespace mirevast::invoicing
