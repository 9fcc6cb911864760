#pragma once
// The agent's hands on the account's hosted invoices: list them, create one, book a payment,
// propose one from a payout, render one's PDF. Money writes go through the money-write guard
// and leave a write intent under the call's operation id, which the backend also receives, so
// that a repeat finds the first write instead of making a second.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::invoicing {

tools::ArmResult invoice_list_arm(const tools::ArmInput& input);
tools::ArmResult invoice_create_arm(const tools::ArmInput& input);
tools::ArmResult invoice_record_payment_arm(const tools::ArmInput& input);
tools::ArmResult invoice_draft_from_payout_arm(const tools::ArmInput& input);
tools::ArmResult invoice_pdf_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_invoicing_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::invoicing
