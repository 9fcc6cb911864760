#pragma once
// The hosted tables of money records that a write's operation id can be found in: payouts and
// invoices of an organisation, and the items and payments of those invoices (which carry no
// organisation of their own, so every signed-in user's requests reach them). A payout's
// operation id is unique within its organisation.

#include <string_view>

namespace mirevast::testing {

class HostedBackend;

void create_money_tables(HostedBackend& backend);

}  // namespace mirevast::testing
