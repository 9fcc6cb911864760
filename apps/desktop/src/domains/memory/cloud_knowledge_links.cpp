/*
 * Mirrors which payout settles which invoice as links in the cloud's knowledge graph.
 * sync_cloud_payout_invoice_links fetches all payouts and invoices first, matches them in memory
 * by invoice id, and has link_cloud_payout write the nodes and the link for each match.
 */
#include "domains/memory/cloud_knowledge_links.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"
#include "domains/memory/knowledge_cloud.hpp"
#include "domains/memory/knowledge_graph.hpp"
#include "domains/payouts/payouts_cloud.hpp"

namespace mirevast::memory {

namespace {

std::expected<void, cloud::CloudError> link_cloud_payout(const cloud::CloudSettings& settings,
                                                         std::string_view access_token,
                                                         const payouts::PayoutRow& payout,
                                                         const invoicing::InvoiceRow& invoice) {
  const std::string label = payout_node_label(payout.occurred_on, payout.amount_cents);
  // Both nodes are written first because the link needs the ids the service answers for them.
  MIREVAST_TRY(
      const CloudNodeRow payout_node,
      upsert_cloud_knowledge_node(settings, access_token, "payout", "payouts", payout.id, label));
  MIREVAST_TRY(const CloudNodeRow invoice_node,
               upsert_cloud_knowledge_node(settings, access_token, "invoice", "commerce_invoices",
                                           invoice.id, invoice.invoice_number));
  MIREVAST_TRY(
      link_cloud_knowledge_nodes(settings, access_token, payout_node.id, invoice_node.id, kPaidBy));
  // Old links go only after the new one exists: a failure in between leaves the payout with one
  // link too many, not with none.
  return unlink_other_cloud_edges(settings, access_token, payout_node.id, kPaidBy, invoice_node.id);
}

}  // namespace

std::expected<void, cloud::CloudError> sync_cloud_payout_invoice_links(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(const auto payouts, payouts::fetch_cloud_payout_rows(settings, access_token));
  MIREVAST_TRY(const auto invoices, invoicing::fetch_cloud_invoices(settings, access_token));
  for (const payouts::PayoutRow& payout : payouts) {
    if (!payout.invoice_id) {
      continue;
    }
    const auto invoice =
        std::ranges::find(invoices, *payout.invoice_id, &invoicing::InvoiceRow::id);
    // A payout naming an invoice that is not among those fetched is passed over, and its links
    // stay as they are.
    if (invoice == invoices.end()) {
      continue;
    }
    // The first failure ends the whole run, so later payouts are not tried.
    MIREVAST_TRY(link_cloud_payout(settings, access_token, payout, *invoice));
  }
  return {};
}

}  // namespace mirevast::memory
