#pragma once
// The front end's commands of local invoices: creating one, booking, removing and listing its
// payments, the two lists and the invoice settings. JSON in and out only; the bodies are the
// invoicing operations the agent calls too.

#include "commands/registry.hpp"

namespace mirevast::invoicing {

void register_invoice_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::invoicing
