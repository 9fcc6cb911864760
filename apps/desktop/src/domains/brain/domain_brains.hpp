#pragma once
// The domain brains: short German fact texts about the user's own business (payouts, banking,
// trading, networking, goals) that a chat turn puts into the model's prompt. Each brain first
// looks at the words of the message and, only when its domain is meant, reads the local
// database for the turn's account; a message about none of them costs no query. A cloud
// account's business records live at the hosted backend, and its rows in the device's tables
// are none of them: for it a brain says only what this device itself holds (the chart bridge's
// footprints), never that a table is empty. The brains only read, keep nothing between turns
// and are asked one after another; one that fails is named as failed and the others still
// answer.

#include <sqlite3.h>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/try.hpp"
#include "db/db_error.hpp"
#include "db/pool.hpp"
#include "turn/context_source.hpp"

namespace mirevast::brain {

// What one domain says about the account, and the data it rests on; the turn's own type, as
// the chat's business block reads it.
using DomainFacts = turn::DomainFacts;

// The moment of the turn. The brains read no clock of their own, so a test can fix the day;
// "today" is its date in the machine's time zone.
using BrainNow = std::chrono::system_clock::time_point;

class DomainBrain {
 public:
  virtual ~DomainBrain() = default;
  virtual std::string_view domain() const = 0;
  // None when the message does not concern the domain; then nothing was read. The database's
  // failure as it came.
  virtual std::expected<std::optional<DomainFacts>, db::DbError> gather(db::Pool& pool,
                                                                        std::string_view scope,
                                                                        std::string_view message,
                                                                        BrainNow now) const = 0;
  // The same for a cloud account, from the records of its that this device holds itself; none
  // where the domain keeps its records at the hosted backend alone.
  virtual std::expected<std::optional<DomainFacts>, db::DbError> gather_held_here(db::Pool&,
                                                                                  std::string_view,
                                                                                  std::string_view,
                                                                                  BrainNow) const {
    return std::nullopt;
  }
};

// Where the turn's account keeps its business records.
enum class AccountRecords {
  on_device,  // the local account: the device's tables
  hosted,     // a cloud account: the hosted backend
};

struct GatheredFacts {
  std::vector<DomainFacts> facts;   // in brain order
  std::vector<std::string> failed;  // the domains of the brains that failed, in brain order
};

// Payouts, banking, trading, networking, goals, one after the other. Never fails: a failing
// brain is logged ("domain brain failed") and named in `failed`.
GatheredFacts gather_domain_facts(db::Pool& pool, std::string_view scope, std::string_view message,
                                  BrainNow now, AccountRecords records = AccountRecords::on_device);

// Whether one of the keywords occurs in the fully lower-cased message, also inside a word
// ("ziel" in "Zielgruppe").
bool mentions_any(std::string_view message, std::span<const std::string_view> keywords);

// One statement on a connection borrowed from the pool for it alone.
template <typename Read>
auto read_pooled(db::Pool& pool, Read read) -> std::invoke_result_t<Read, sqlite3*> {
  MIREVAST_TRY(auto connection, pool.acquire());
  return read(connection.get());
}

}  // namespace mirevast::brain
