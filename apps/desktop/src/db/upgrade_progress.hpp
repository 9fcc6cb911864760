#pragma once
// How far the long steps of bringing a database up to date are, for a start that shows them while
// they run: the migrations one after another, with the rows each has written so far (a migration
// that builds an index anew writes many), the counting of the search index's words and the
// working out of their forms.

#include <cstdint>
#include <functional>

namespace mirevast::db {

struct UpgradeProgress {
  enum class Step { migrating, counting_search_words, forming_search_words };
  Step step = Step::migrating;
  std::int64_t migration = 0;   // migrating: which of the migrations to apply, from 1
  std::int64_t migrations = 0;  // migrating: how many there are to apply
  std::int64_t done = 0;   // rows the migration wrote so far; rows counted or words formed so far
  std::int64_t total = 0;  // counting, forming: the rows to count, the words to form; migrating: 0
};

// Called often, on the thread doing the work; it decides itself what to tell and when.
using UpgradeObserver = std::function<void(const UpgradeProgress&)>;

}  // namespace mirevast::db
