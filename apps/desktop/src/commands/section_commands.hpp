#pragma once
// The two halves of every settings section's commands: reading a section answers its JSON
// record; saving reads the whole record from the argument "settings" before anything is
// written, then stores it key by key. Shared by the settings, voice and other sections' pages.

#include <sqlite3.h>

#include <expected>
#include <string_view>

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "commands/record_argument.hpp"
#include "commands/with_connection.hpp"
#include "db/db_error.hpp"

namespace mirevast::commands {

inline constexpr std::string_view kSectionKey = "settings";

template <typename S>
using SectionLoader = std::expected<S, db::DbError> (*)(sqlite3*);
template <typename S>
using SectionStorer = std::expected<void, db::DbError> (*)(sqlite3*, const S&);

template <typename S>
Outcome get_section(const Call& call, const base::RecordForm<S>& form, SectionLoader<S> load) {
  MIREVAST_TRY(const S section, with_connection(call, load));
  return base::record_json(form, section);
}

// Answers the record as stored.
template <typename S>
Arg<S> save_section(const Call& call, const base::RecordForm<S>& form, SectionStorer<S> store) {
  MIREVAST_TRY(S record, read_record_argument(call, kSectionKey, form));
  MIREVAST_TRY(with_connection(call, [&](sqlite3* db) { return store(db, record); }));
  return record;
}

}  // namespace mirevast::commands
