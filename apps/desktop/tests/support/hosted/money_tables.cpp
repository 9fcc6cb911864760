/*
 * Keeps the tables for payouts, invoices, invoice items and invoice payments as one SQL script and
 * runs it on the given backend. The organizations table they refer to is not created here.
 */
#include "support/hosted/money_tables.hpp"

#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

namespace {

// An agent_operation_id may be missing from many rows, as SQLite's UNIQUE treats nulls as
// distinct. Once set, it is unique per organisation for payouts, but across the whole table for
// invoices and payments. Items go with their invoice through ON DELETE CASCADE; payments have no
// such clause. payouts.invoice_id and commerce_invoices.payout_id are plain text without
// REFERENCES, so the database does not check that the other row exists.
constexpr std::string_view kMoneySchema = R"sql(
CREATE TABLE IF NOT EXISTS payouts (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  occurred_on TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  currency TEXT NOT NULL DEFAULT 'EUR',
  source TEXT NOT NULL DEFAULT 'manual',
  customer_reference TEXT,
  description TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'confirmed',
  invoice_id TEXT,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  agent_operation_id TEXT,
  UNIQUE (organization_id, agent_operation_id)
);
-- As the service's own tables are, indexed for the order its lists are read in.
CREATE INDEX IF NOT EXISTS payouts_by_day ON payouts (organization_id, occurred_on, id);
CREATE TABLE IF NOT EXISTS commerce_invoices (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  invoice_number TEXT NOT NULL,
  issued_on TEXT NOT NULL,
  customer_name TEXT NOT NULL,
  customer_address TEXT NOT NULL DEFAULT '',
  tax_rate_bp INTEGER NOT NULL DEFAULT 0,
  subtotal_cents INTEGER NOT NULL DEFAULT 0,
  tax_cents INTEGER NOT NULL DEFAULT 0,
  total_cents INTEGER NOT NULL DEFAULT 0,
  currency TEXT NOT NULL DEFAULT 'EUR',
  status TEXT NOT NULL DEFAULT 'draft',
  payout_id TEXT,
  pdf_path TEXT,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  small_business BOOLEAN NOT NULL DEFAULT 0,
  issuer_tax_number TEXT,
  issuer_vat_id TEXT,
  service_date_from TEXT,
  service_date_to TEXT,
  due_on TEXT,
  buyer_reference TEXT,
  customer_postal_code TEXT,
  customer_city TEXT,
  customer_country_code TEXT NOT NULL DEFAULT 'DE',
  customer_electronic_address TEXT,
  customer_electronic_address_scheme TEXT,
  agent_operation_id TEXT UNIQUE,
  UNIQUE (organization_id, invoice_number)
);
CREATE TABLE IF NOT EXISTS commerce_invoice_items (
  id TEXT PRIMARY KEY,
  invoice_id TEXT NOT NULL REFERENCES commerce_invoices (id) ON DELETE CASCADE,
  description TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  unit_price_cents INTEGER NOT NULL,
  line_total_cents INTEGER NOT NULL,
  tax_rate_bp INTEGER
);
CREATE TABLE IF NOT EXISTS commerce_invoice_payments (
  id TEXT PRIMARY KEY,
  invoice_id TEXT NOT NULL REFERENCES commerce_invoices (id),
  paid_on TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  method TEXT NOT NULL DEFAULT 'bank_transfer',
  note TEXT,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  agent_operation_id TEXT UNIQUE
);
)sql";

}  // namespace

// May run on a backend that already has the tables. IF NOT EXISTS looks at the name only, so an
// existing table keeps its rows and also its old columns: a changed schema needs a new database.
void create_money_tables(HostedBackend& backend) {
  backend.execute(kMoneySchema);
}

}  // namespace mirevast::testing
