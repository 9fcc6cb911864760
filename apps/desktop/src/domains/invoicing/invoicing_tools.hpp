#pragma once
// The agent's hands on the account's hosted invoices: list them, create one, book a payment,
// propose one from a payout, render one's PDF. Money writes go through the money-write guard
// and leave a write intent under the call's operation id, which the backend also receives, so
// that a repeat finds the first write instead of making a second.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

using ArmResult = std::expected<ToolOutcome, std::string>;

ArmResult invoice_list_arm(const ArmInput& input);
ArmResult invoice_create_arm(const ArmInput& input);
ArmResult invoice_record_payment_arm(const ArmInput& input);
ArmResult invoice_draft_from_payout_arm(const ArmInput& input);
ArmResult invoice_pdf_arm(const ArmInput& input);

}  // namespace mirevast::agent
