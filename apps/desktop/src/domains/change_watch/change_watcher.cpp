#include "domains/change_watch/change_watcher.hpp"

#include <algorithm>
#include <optional>

#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/pool.hpp"
#include "domains/change_watch/change_watch_cloud.hpp"
#include "domains/change_watch/change_watch_service.hpp"
#include "domains/change_watch/revision_record.hpp"
#include "logging/logging.hpp"
#include "runtime/events.hpp"

namespace mirevast::change_watch {

namespace {

constexpr std::string_view kTarget = "mirevast::change_watch";

std::optional<cloud::CloudSettings> stored_settings(runtime::AppState& state) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::nullopt;
  }
  auto settings = cloud::load_cloud_settings(connection->get());
  return settings ? std::optional(std::move(*settings)) : std::nullopt;
}

SeenRevisions& seen_revisions(runtime::AppState& state) {
  return state.service<ChangeWatchService>().seen_revisions;
}

void announce_changes(runtime::AppState& state, const std::vector<DomainRevision>& rows) {
  for (const DomainRevision& row : rows) {
    if (!record_revision(seen_revisions(state), row.domain, revision_key(row))) {
      continue;
    }
    state.events->emit(runtime::kDomainChangedEvent, Json{{"domain", row.domain}});
    logging::debug(kTarget, "remote change observed, invalidating", {{"domain", row.domain}});
  }
}

}  // namespace

PollOutcome poll_domain_revisions(runtime::AppState& state) {
  auto settings = stored_settings(state);
  if (!settings) {
    return PollOutcome::not_signed_in;
  }
  // Nobody signed in, and a session that cannot be read or renewed, both mean: no poll.
  auto session = cloud::current_cloud_session(*state.secrets, *settings);
  if (!session) {
    // A session that is due cannot be renewed while the backend is away.
    return session.error().kind == cloud::SessionError::Kind::refresh_failed
               ? PollOutcome::unreachable
               : PollOutcome::not_signed_in;
  }
  if (!*session) {
    return PollOutcome::not_signed_in;
  }
  auto rows = fetch_domain_revisions(*settings, **session);
  if (!rows) {
    logging::debug(kTarget, "domain revision poll failed; retrying next tick",
                   {{"error", describe(rows.error())}});
    return rows.error().kind == DomainRevisionError::Kind::network ? PollOutcome::unreachable
                                                                   : PollOutcome::answered;
  }
  claim_seen_revisions(seen_revisions(state), (*session)->user_id);
  announce_changes(state, *rows);
  return PollOutcome::answered;
}

ChangeWatcher::ChangeWatcher(runtime::AppState& state, ChangeWatcherOptions options)
    : state_(state), options_(options), thread_([this](std::stop_token stop) { run(stop); }) {}

bool ChangeWatcher::wait_until(std::stop_token stop, std::chrono::steady_clock::time_point due) {
  std::unique_lock lock(mutex_);
  wake_.wait_until(lock, stop, due, [] { return false; });
  return !stop.stop_requested();
}

void ChangeWatcher::run(std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now() + options_.start_delay;
  bool away = false;
  while (wait_until(stop, due)) {
    const auto taken = Clock::now();
    const PollOutcome outcome = poll_domain_revisions(state_);
    if (away && outcome == PollOutcome::answered) {
      logging::info(kTarget, "cloud answers again");
      state_.events->emit(kCloudReachableEvent, Json::object());
    }
    away = outcome == PollOutcome::unreachable;
    // A tick taken late is not made up for: the beat starts again from it, so a slow poll is
    // followed by one more at once and then by the usual period.
    due = std::max(due, taken) + (away ? options_.away_period : options_.period);
  }
}

}  // namespace mirevast::change_watch
