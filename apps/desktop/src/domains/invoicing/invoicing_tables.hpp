#pragma once
// The invoicing domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::invoicing {

inline constexpr std::string_view kByInvoice =
    "invoice_id IN (SELECT id FROM invoices WHERE scope = ?)";

inline constexpr std::array kInvoicingTables = {
    db::account_table("invoicing", "invoice_items", kByInvoice).business_record(),
    db::account_table("invoicing", "invoice_payments", kByInvoice).business_record(),
    db::account_table("invoicing", "invoices", db::kScopeCondition)
        .business_record()
        .counted_unattributed("Rechnungen"),
    db::device_table("invoicing", "invoice_number_counters",
                     "the invoice numbers given out on this device; one sequence serves every "
                     "account, and a deleted account's numbers stay taken"),
};

}  // namespace mirevast::invoicing
