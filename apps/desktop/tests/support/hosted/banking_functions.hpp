#pragma once
// The hosted side of banking: the tables banking_imports, banking_transactions and
// banking_transaction_categories (every organisation, existing or added later, gets the eleven
// built-in categories), and the database function create_banking_import. The function acts only on
// the organisation named by "org_id", which the caller must be a member of (403 otherwise);
// arguments of another shape are not found (404, "PGRST202"), a malformed booking is refused (400).
// Within the organisation a statement fingerprint seen before imports nothing ("alreadyImported",
// every booking a proven duplicate), and a booking identity seen before is a duplicate: proven for
// a bank entry reference ("ref:"), inferred for a positional one ("pos:"). Nothing is left for a
// decision; "accountStated" tells whether every booking named an account.
// set_banking_transaction_category gives a booking of the caller's organisation a category of the
// same organisation (certainty 100) and answers the row; a booking or category of any other
// organisation, or none, is refused (400, "P0002"), a non-member as above (403).

namespace mirevast::testing {

class HostedBackend;

void serve_banking(HostedBackend& backend);

}  // namespace mirevast::testing
