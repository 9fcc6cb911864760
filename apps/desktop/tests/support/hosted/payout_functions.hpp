#pragma once
// The hosted side of the cloud payouts: the money tables (money_tables.hpp) and the database
// functions that change an organisation's payouts (organization_functions.hpp for what they
// share). Each acts only on the payouts of the organisation named by "org_id", which the
// bearer must be a member of.
//
//   create_payout        the new payout's row; under an operation id the organisation already
//                        used, that payout's row and nothing written; a non-positive amount is
//                        refused (400)
//   update_payout        day, amount and description; the row after the change
//   delete_payout        204 with no body
//   link_payout_invoice  the payout's row pointing at one of the organisation's invoices
//
// A payout or invoice the organisation does not hold is not found (404, "P0002").

namespace mirevast::testing {

class HostedBackend;

void serve_payout_functions(HostedBackend& backend);

}  // namespace mirevast::testing
