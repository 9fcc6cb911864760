/*
 * Surveys what this device holds and reports it as counts and flags. The local readers run one
 * after another, and the first error ends the survey, so a caller gets a complete detection or
 * none. The JSON function only renames the fields.
 */
#include "domains/local_migration/local_data_detection.hpp"

#include "base/try.hpp"

namespace mirevast::local_migration {

namespace {

// Counts are the sizes of the lists the readers return, so whatever a reader leaves out is not
// counted either.
template <typename Rows>
std::int64_t count_of(const Rows& rows) {
  return static_cast<std::int64_t>(rows.size());
}

}  // namespace

MigrationResult<LocalDataDetection> detect_local_data(db::Pool& pool) {
  LocalDataDetection detection;
  MIREVAST_TRY(const auto memories, local_confirmed_memories(pool));
  detection.confirmed_memory_count = count_of(memories);
  MIREVAST_TRY(const auto profile, local_communication_profile(pool));
  // Reading a profile succeeds even when nothing is set in it, so the flag asks for a preference,
  // not for a profile.
  detection.has_communication_profile = profile.has_any_preference();
  MIREVAST_TRY(const auto connection, local_shop_connection(pool));
  detection.has_shop_connection = connection.has_value();
  MIREVAST_TRY(const auto subscriptions, local_subscriptions(pool));
  detection.customer_subscription_count = count_of(subscriptions);
  MIREVAST_TRY(const auto payouts, local_payouts(pool));
  detection.payout_count = count_of(payouts);
  MIREVAST_TRY(const auto leads, local_leads(pool));
  detection.lead_count = count_of(leads);
  return detection;
}

Json local_data_detection_json(const LocalDataDetection& detection) {
  Json out = Json::object();
  out["confirmedMemoryCount"] = detection.confirmed_memory_count;
  out["hasCommunicationProfile"] = detection.has_communication_profile;
  out["hasShopConnection"] = detection.has_shop_connection;
  out["customerSubscriptionCount"] = detection.customer_subscription_count;
  out["payoutCount"] = detection.payout_count;
  out["leadCount"] = detection.lead_count;
  return out;
}

}  // namespace mirevast::local_migration
