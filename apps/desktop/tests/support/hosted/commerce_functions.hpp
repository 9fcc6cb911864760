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

//
// The customer subscriptions and the shop connection (serve_commerce_subscriptions), each
// acting only on the organisation named by "org_id", which the caller must be a member of:
//
//   create_commerce_customer_subscription     the new row, status "active", source "manual"
//   set_commerce_customer_subscription_status the row after the change; 404 when the
//                                             organisation holds no such row
//   delete_commerce_customer_subscription     204 with no body, also when nothing matched
//   upsert_commerce_shop_connection           the stored row (one per organisation and domain)
//   disconnect_commerce_shop                  204; the organisation's connections are gone
//
// and the hosted function "shopify-commerce-snapshot", which answers the replies a test
// scripted, one per call, then 500.

#include <deque>
#include <mutex>

#include "support/hosted/hosted_call.hpp"

namespace mirevast::testing {

class HostedBackend;

void serve_commerce_invoices(HostedBackend& backend);

// The tables commerce_customer_subscriptions and commerce_shop_connections, unless they exist.
void create_commerce_record_tables(HostedBackend& backend);

// Creates the tables too.
void serve_commerce_subscriptions(HostedBackend& backend);

class CommerceSnapshotFunction {
 public:
  explicit CommerceSnapshotFunction(HostedBackend& backend);
  void script(HostedReply reply);

 private:
  HostedReply next();

  std::mutex mutex_;
  std::deque<HostedReply> replies_;
};

}  // namespace mirevast::testing
