#pragma once
// The front end's commands of invoices in the cloud account: creating one, its PDF, booking,
// removing and listing its payments, and the lists of invoices and items; and the XRechnung
// commands' answers for a hosted invoice, which share their names with the local ones. JSON in
// and out only; the lists answer null while the cloud is off or nobody is signed in.

#include <string_view>

#include "commands/command.hpp"
#include "commands/registry.hpp"

namespace mirevast::invoicing {

void register_cloud_invoice_commands(commands::CommandRegistry& registry);

// "check_xrechnung_readiness" and "generate_invoice_xrechnung" of the hosted invoice with this
// id, for the signed-in account.
commands::Outcome cloud_xrechnung_readiness_answer(commands::Call& call,
                                                   std::string_view invoice_id);
commands::Outcome cloud_invoice_xrechnung_answer(commands::Call& call, std::string_view invoice_id);

}  // namespace mirevast::invoicing
