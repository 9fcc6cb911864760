/*
 * Builds the memory part of a model turn as one text block plus the source lines that describe it.
 * A turn passes through account lookup, replay of owed cloud changes, the search for matching
 * memories, a second look at the account, and the count of changes still owed. Only then is the
 * added share read and everything composed. Database failures along the way shrink the result to
 * fewer memories or a count of 0 instead of ending the turn.
 */
#include "domains/memory/memory_share.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "db/pool.hpp"
#include "domains/account/account_turn.hpp"
#include "domains/memory/memory_context.hpp"
#include "domains/memory/mirror/memory_mirror.hpp"
#include "domains/memory/mirror/mirror_lag.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"
#include "turn/block_slot.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kMemoryShareTarget = "mirevast::memory";

constexpr std::string_view kMemoryDiscarded =
    "Hinweis: Während dieser Antwort hat das angemeldete Konto gewechselt. Die zuvor gelesenen "
    "gemerkten Angaben wurden verworfen und stehen dir nicht zur Verfügung. Sage, dass die Frage "
    "mit dem jetzt angemeldeten Konto neu gestellt werden muss.";

constexpr std::string_view kMirrorLagHint =
    "Hinweis: Mindestens eine Änderung an den gemerkten Angaben ist in der Cloud gespeichert und "
    "auf diesem Gerät noch nicht übernommen. Die gemerkten Angaben können daher veraltet sein "
    "oder eine gelöschte Angabe noch enthalten. Sage das, wenn du dich auf sie stützt.";

// Finished cloud changes reach the local copy before it is read; what fails stays owed.
void carry_out_owed_changes(runtime::AppState& state) {
  // The result is dropped on purpose: whatever could not be replayed is counted afterwards by
  // owed_changes and shown to the model as a hint.
  if (state.pool != nullptr) {
    (void)replay_mirror_backlog(*state.pool);
  }
}

// How many changes the local copy of the scope still lacks; 0 when that cannot be read.
std::int64_t owed_changes(runtime::AppState& state, std::string_view scope) {
  if (state.pool == nullptr) {
    return 0;
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return 0;
  }
  const auto lag = read_mirror_lag(connection->get(), scope);
  return lag ? lag->pending : 0;
}

// The live memories that share terms with the question, best first; none when the database
// cannot be read.
std::vector<MemoryRecord> relevant_memories(runtime::AppState& state, std::string_view scope,
                                            std::string_view question, std::size_t limit) {
  if (state.pool == nullptr) {
    return {};
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return {};
  }
  return find_context_memories(connection->get(), scope, question, limit)
      .value_or(std::vector<MemoryRecord>{});
}

// Memory texts are the user's own words and go into the block as data only.
std::optional<std::string> memory_block(std::vector<MemoryRecord> kept) {
  // The texts are rewritten in place before formatting, so format_memory_context sees only the
  // converted form.
  for (MemoryRecord& record : kept) {
    record.content = turn::block_slot_text(record.content);
  }
  return format_memory_context(kept);
}

std::optional<std::string> join_optional_texts(std::optional<std::string> first,
                                               std::optional<std::string> second) {
  if (first && second) {
    return fmt::format("{}\n\n{}", *first, *second);
  }
  // Reached when at most one text is present; with neither, the result is empty and
  // compose_memory_share returns an empty share.
  return first ? std::move(first) : std::move(second);
}

// The memories, or the note that the local copy lags, and the learned block after them.
turn::ContextShare compose_memory_share(std::optional<std::string> memories, std::size_t used,
                                        std::int64_t owed, turn::ContextShare learned) {
  std::optional<std::string> first;
  std::vector<std::string> lines;
  // Four cases: with 3 memories and 2 owed changes the block holds the memories and then the lag
  // hint, and the line names both numbers. With 3 and 0 it holds the memories alone, with no
  // memories and 2 owed the hint alone, and with neither only the learned part can fill it.
  if (memories && owed > 0) {
    first = fmt::format("{}\n\n{}", *memories, kMirrorLagHint);
    lines.push_back(fmt::format(
        "memories ({} verwendet, lokal; {} Änderung(en) noch nicht übernommen)", used, owed));
  } else if (memories) {
    first = std::move(memories);
    lines.push_back(fmt::format("memories ({} verwendet, lokal)", used));
  } else if (owed > 0) {
    first = std::string(kMirrorLagHint);
    lines.push_back(fmt::format("lokal nicht auf dem Stand: {} Änderung(en) offen", owed));
  }
  // The learned lines follow the memory line, in the same order as the texts, and end up under the
  // one "memory" source note.
  if (learned.source) {
    std::ranges::move(learned.source->lines, std::back_inserter(lines));
  }
  auto text = join_optional_texts(std::move(first), std::move(learned.text));
  // Without any text the collected lines are dropped too, so no source is named for a block that
  // does not exist.
  if (!text) {
    return {};
  }
  return {std::move(text), turn::SourceNote{"memory", std::move(lines)}};
}

turn::ContextShare memory_share(const turn::ContextRequest& request, AddedShare added) {
  runtime::AppState& state = request.state;
  const std::string_view question = request.question;
  // A budget of 0 switches off the whole share, including the added part, before any account or
  // database work is done.
  if (request.shares.memories == 0) {
    return {};
  }
  const auto lookup = account::share_account(request.account, kMemoryShareTarget,
                                             "memory retrieval skipped: account not resolvable");
  if (!lookup) {
    return {};
  }
  // Has to run before the search, which reads the local copy; the other way round the turn would
  // use memories that a finished cloud change has already replaced or deleted.
  carry_out_owed_changes(state);
  auto kept = relevant_memories(state, lookup->scope, question, request.shares.memories);
  // Compares against the user id looked up before the search, so a switch during the replay or the
  // read is noticed before any memory text reaches the block.
  if (turn::account_changed_mid_turn(state, lookup->user_id)) {
    logging::warn(kMemoryShareTarget, "account changed mid-turn; memory context discarded");
    return {std::string(kMemoryDiscarded),
            turn::SourceNote{"memory", {"verworfen: Konto während der Antwort gewechselt"}}};
  }
  // Counted after the replay, so only changes that are still missing locally lead to the hint.
  const std::int64_t owed = owed_changes(state, lookup->scope);
  // Taken before kept is moved from: the arguments of the call below are evaluated in no fixed
  // order.
  const std::size_t used = kept.size();
  return compose_memory_share(memory_block(std::move(kept)), used, owed,
                              added(state, lookup->scope, question));
}

}  // namespace

// The lambda copies the function pointer, so the source holds no reference to this call's
// parameter once it has been returned.
turn::ContextSource memory_source(AddedShare added) {
  return {.name = "memory",
          .place = turn::ContextPlace::knowledge,
          .read = [added](const turn::ContextRequest& request) {
            return memory_share(request, added);
          }};
}

}  // namespace mirevast::memory
