#pragma once
// The hosted side of the cloud invoices: the money tables (money_tables.hpp) and the database
// functions that change them. Each acts only on the organisation named by "org_id", which the
// caller must be a member of (403 otherwise), and only on that organisation's invoices; an
// invoice or payment created under an operation id is created once, and a repeat answers it.
// A function called with other arguments than its own is not found (404, "PGRST202").
//
//   create_commerce_invoice         the invoice, numbered "<prefix>-NNN" per organisation and
//                                   prefix (1 + the highest number so far), with its items
//   set_commerce_invoice_pdf_path   the invoice's row after the change
//   record_commerce_invoice_payment the payment's row; a non-positive amount is refused (400)
//   delete_commerce_invoice_payment 204 with no body, also when nothing matched
//   commerce_invoice_paid_totals    {invoice_id, paid_cents} per invoice with payments

namespace mirevast::testing {

class HostedBackend;

void serve_commerce_invoices(HostedBackend& backend);

}  // namespace mirevast::testing
