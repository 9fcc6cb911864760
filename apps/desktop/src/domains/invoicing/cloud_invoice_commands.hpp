#pragma once
// The front end's commands of invoices in the cloud account: creating one, booking, removing
// and listing its payments, and the lists of invoices and items. JSON in and out only; the
// lists answer null while the cloud is off or nobody is signed in.

#include "commands/registry.hpp"

namespace mirevast::invoicing {

void register_cloud_invoice_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::invoicing
