#pragma once
// What an XRechnung of a local invoice still lacks: every field the German receivers' rules
// (the UBL schema, EN 16931 and the XRechnung rules) refuse a document without, each with its
// EN 16931 term, the rule and a German text, so the front end can point to the field. The
// export writes nothing while the list is not empty. The seller's fields come from the invoice
// settings, the buyer's and the tax identity from the invoice itself, which prints its own.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/invoice_settings.hpp"

namespace mirevast::invoicing {

struct XRechnungIssue {
  std::string field;  // the camelCase name of the input to fill in
  std::string bt;     // the EN 16931 business term or group
  std::optional<std::string> rule;
  std::string message;

  bool operator==(const XRechnungIssue&) const = default;
};

// {"field", "bt", "rule", "message"}; "rule" null when absent.
Json xrechnung_issue_json(const XRechnungIssue& issue);

// In a fixed order: the seller (name, address, country, electronic address, contact, bank
// account, the invoice's VAT id), the buyer (reference, address, country, electronic address),
// the invoice (currency, dates, positions). Empty when the invoice is ready. Changes nothing.
std::vector<XRechnungIssue> collect_xrechnung_issues(const InvoiceRecord& invoice,
                                                     std::span<const InvoiceItemRecord> items,
                                                     const InvoiceSettings& settings);

}  // namespace mirevast::invoicing
