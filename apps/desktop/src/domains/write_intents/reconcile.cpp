/*
 * Works through the pending intents of one scope: the list is read once, then each intent is
 * looked up and, if its row turns up, settled. All steps add to one ReconcileSummary passed by
 * reference, and a failure for one intent ends only that intent's turn. Other callers may resolve
 * an intent while the run goes on, so the settle step reports what it found instead of trusting
 * the list.
 */
#include "domains/write_intents/reconcile.hpp"

#include "base/try.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/write_intents/write_kind.hpp"
#include "logging/logging.hpp"

namespace mirevast::write_intents {

namespace {

constexpr std::string_view kTarget = "mirevast::write_intents";

std::expected<std::vector<WriteIntent>, WriteIntentError> read_pending(db::Pool& pool,
                                                                       std::string_view scope) {
  // The connection belongs to this function alone, so it is not held while the listed intents are
  // looked up, which can mean asking the hosted backend.
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(write_intent_error(connection.error()));
  }
  return from_store(pending_write_intents(connection->get(), scope));
}

std::expected<SettleOutcome, db::DbError> settle(db::Pool& pool, std::string_view scope,
                                                 const WriteIntent& intent,
                                                 std::string_view result_id) {
  MIREVAST_TRY(auto connection, pool.acquire());
  return settle_write_intent_row(connection.get(), scope, intent.id, result_id);
}

// One intent: asked, and settled when its row exists.
void reconcile_one(db::Pool& pool, std::string_view scope, const WriteIntent& intent,
                   const WriteLookup& lookup, ReconcileSummary& summary) {
  auto result = lookup ? lookup(intent) : lookup_write_result(pool, intent);
  if (!result) {
    logging::warn(kTarget, "an open write attempt could not be asked about",
                  {{"error", describe(result.error())}, {"intent", intent.id}});
    ++summary.unanswered;
    return;
  }
  // Two levels: the outer test above was for a lookup that failed, this one is for a lookup that
  // worked and found no row.
  if (!*result) {
    ++summary.still_open;
    return;
  }
  auto settled = settle(pool, scope, intent, **result);
  if (!settled) {
    logging::warn(kTarget, "a settled write could not be recorded as settled",
                  {{"error", settled.error().message}, {"intent", intent.id}});
    ++summary.unanswered;
    return;
  }
  switch (*settled) {
    case SettleOutcome::settled:
      ++summary.settled;
      break;
    // Counted nowhere, so the three numbers can add up to less than the list. With three intents,
    // one settled here, one settled by another caller with the same result and one without a row,
    // the summary is 1 settled, 1 still open, 0 unanswered.
    case SettleOutcome::already_settled:
      break;  // another caller recorded the very same result meanwhile
    // The intent was refused, settled with a different result id or is no longer stored in this
    // scope.
    case SettleOutcome::not_settled:
      ++summary.still_open;
      break;
  }
}

}  // namespace

Json reconcile_summary_json(const ReconcileSummary& summary) {
  Json out = Json::object();
  out["settled"] = summary.settled;
  out["stillOpen"] = summary.still_open;
  out["unanswered"] = summary.unanswered;
  return out;
}

std::expected<std::optional<std::string>, WriteIntentError> lookup_write_result(
    db::Pool& pool, const WriteIntent& intent) {
  auto owned = account::check_owned_scope(intent.scope);
  // An unowned scope is an answer, not a failure: reconcile_one counts it as still open and logs
  // no warning.
  if (!owned) {
    return std::nullopt;
  }
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(write_intent_error(connection.error()));
  }
  return find_local_write(connection->get(), intent.kind, intent.id, *owned);
}

std::expected<ReconcileSummary, WriteIntentError> reconcile_pending_intents(
    db::Pool& pool, std::string_view scope, const WriteLookup& lookup) {
  auto pending = read_pending(pool, scope);
  if (!pending) {
    // Zeros would read as "nothing open"; the caller learns that nobody could look.
    logging::warn(kTarget, "the open write attempts could not be read",
                  {{"error", describe(pending.error())}});
    return std::unexpected(std::move(pending).error());
  }
  ReconcileSummary summary;
  for (const WriteIntent& intent : *pending) {
    reconcile_one(pool, scope, intent, lookup, summary);
  }
  return summary;
}

ReconcileSummary sweep_write_intents_at_start(db::Pool& pool) {
  // With no lookup passed, each intent is asked of the local store.
  return reconcile_pending_intents(pool, account::kLocalScope).value_or(ReconcileSummary{});
}

}  // namespace mirevast::write_intents
