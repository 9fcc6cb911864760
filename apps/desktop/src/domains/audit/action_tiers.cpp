/*
 * Reads an action's risk tier from a constant table and uses it on both sides of a deletion.
 * refuse_unconfirmed_deletion runs before the row goes and may stop it; audit_deletion runs once
 * the row is gone. Both look the tier up under deletion.action but write the entry under
 * deletion.audited_as, so the two names may differ.
 */
#include "domains/audit/action_tiers.hpp"

#include <array>
#include <utility>

#include "base/try.hpp"
#include "logging/logging.hpp"

namespace mirevast::audit {

namespace {

constexpr std::string_view kTiersLog = "mirevast::audit::action_tiers";

// The deletions among them ask the customer first wherever they run.
constexpr std::array<std::pair<std::string_view, RiskLevel>, 27> kActionTiers = {{
    {"read_news", RiskLevel::read},
    {"view_revenue", RiskLevel::read},
    {"view_payouts", RiskLevel::read},
    {"view_invoices", RiskLevel::read},
    {"view_customers", RiskLevel::read},
    {"analyze_instrument", RiskLevel::read},
    {"view_business_goals", RiskLevel::read},
    {"view_knowledge_graph", RiskLevel::read},
    {"save_memory", RiskLevel::low_write},
    {"create_note", RiskLevel::low_write},
    {"reject_memory", RiskLevel::low_write},
    {"delete_memory", RiskLevel::low_write},
    {"confirm_memory", RiskLevel::low_write},
    {"correct_category", RiskLevel::low_write},
    {"edit_memory_content", RiskLevel::low_write},
    {"create_payout", RiskLevel::medium},
    {"create_invoice", RiskLevel::medium},
    {"app_control_decide", RiskLevel::medium},
    {"app_control_remove", RiskLevel::medium},
    {"update_business_goal", RiskLevel::medium},
    {"create_business_goal", RiskLevel::medium},
    {"app_control_add_custom", RiskLevel::medium},
    {"send_payout", RiskLevel::high},
    {"social_send", RiskLevel::high},
    {"send_invoice", RiskLevel::high},
    {"delete_payout", RiskLevel::high},
    {"delete_business_goal", RiskLevel::high},
}};

// A name the table does not hold is "high".
RiskLevel action_risk_or_high(std::string_view action) {
  // A new action left out of the table is therefore asked about and audited as high, rather than
  // passing unnoticed.
  return fixed_action_risk(action).value_or(RiskLevel::high);
}

}  // namespace

std::optional<RiskLevel> fixed_action_risk(std::string_view action) {
  // The match is exact and case-sensitive. The array's size must follow its rows: with fewer rows
  // than the size, the rest would be empty names with the tier read.
  for (const auto& [name, tier] : kActionTiers) {
    if (name == action) {
      return tier;
    }
  }
  return std::nullopt;
}

std::optional<std::string> missing_confirmation(std::string_view action, bool confirmed) {
  const RiskLevel tier = action_risk_or_high(action);
  // Unconfirmed, "delete_memory" (low_write) gives none, "create_payout" gives "medium" and an
  // unlisted name gives "high".
  if (confirmed || tier == RiskLevel::read || tier == RiskLevel::low_write) {
    return std::nullopt;
  }
  return std::string(risk_level_text(tier));
}

std::expected<std::optional<std::string>, db::DbError> refuse_unconfirmed_deletion(
    sqlite3* db, const Deletion& deletion, bool confirmed) {
  auto refused = missing_confirmation(deletion.action, confirmed);
  if (!refused) {
    return std::nullopt;
  }
  // The denied entry comes before the answer, so a refusal that could not be recorded reaches the
  // caller as a DbError, not as a tier's text.
  MIREVAST_TRY(insert_risk_audit_log(
      db, kDeviceScope, deletion.audited_as, deletion.entity_type, deletion.entity_id, std::nullopt,
      action_risk_or_high(deletion.action), AuditResult::denied, std::nullopt));
  return refused;
}

void audit_deletion(sqlite3* db, std::string_view scope, const Deletion& deletion) {
  auto written = insert_risk_audit_log(
      db, scope, deletion.audited_as, deletion.entity_type, deletion.entity_id, std::nullopt,
      action_risk_or_high(deletion.action), AuditResult::success, std::nullopt);
  // The deletion can't be undone here, so the log line keeps what identifies the lost entry.
  if (!written) {
    logging::error(kTiersLog, "committed deletion could not be audited",
                   {{"error", written.error().message},
                    {"action", std::string(deletion.audited_as)},
                    {"entity_type", std::string(deletion.entity_type)},
                    {"entity_id", std::to_string(deletion.entity_id)}});
  }
}

}  // namespace mirevast::audit
