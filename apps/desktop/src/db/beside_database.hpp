#pragma once
// The files the engine keeps beside the database and opens with it: its rollback journal, and a
// write-ahead log, which an encrypted database never keeps (the codec refuses that mode). A
// journal the engine would play back is held to be the database's own before the engine sees
// it; one that is not is never played but set aside as "<journal>.fremd-<time>", where it is
// kept. What cannot be used as it lies (a folder, a link, a stray log) is told with what it is
// and what to do, and is left as it is: nothing beside the database is deleted.

#include <expected>
#include <filesystem>
#include <string>

#include "db/cipher/key.hpp"
#include "db/open.hpp"

namespace mirevast::db {

// The infix of a journal set aside, before the time it was set aside.
inline constexpr std::string_view kForeignJournalInfix = ".fremd-";

// Before the key is sought: a journal that is no file, and beside an encrypted database a
// write-ahead log, with which the engine would open nothing.
std::expected<void, OpenError> refuse_unusable_companions(const std::filesystem::path& file);

// With the key, before the engine opens the encrypted file: a hot journal of the file's own
// passes, and the engine rolls it back; one whose page was damaged after it was written is
// refused, with the file and the journal as they are. One that is not the file's is set aside,
// and the start told so, while the file's first page reads under the key; where it does not,
// the key is refused as not the file's, and nothing is moved.
std::expected<void, OpenError> keep_foreign_journal_out(const std::filesystem::path& file,
                                                        const cipher::Key& key);

// The German text of a `beside` error, naming the file and what to do, and the English line.
std::string beside_text(const OpenError& error);
std::string beside_log_text(const OpenError& error);

}  // namespace mirevast::db
