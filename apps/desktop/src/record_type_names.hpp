#pragma once
// A record read from JSON names itself in the reader's shape errors as "struct <TypeName>",
// e.g. "invalid type: string \"x\", expected struct InvoiceLineItemInput".

#include <string>
#include <string_view>

namespace mirevast::records {

inline std::string struct_expectation(std::string_view type_name) {
  return "struct " + std::string(type_name);
}

}  // namespace mirevast::records
