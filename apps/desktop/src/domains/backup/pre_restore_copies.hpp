#pragma once
// The copies of the live database that applied restores leave beside it: "kelmaro.db" +
// ".pre-restore-" + the UTC stamp of the start (and "-2", "-3", … for a later restore in the
// same second), each with the companions that went aside with it. Only the newest few are kept,
// so restores do not fill the data folder with old databases.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace mirevast::backup {

inline constexpr std::string_view kPreRestoreInfix = ".pre-restore-";
inline constexpr std::size_t kKeptPreRestoreCopies = 3;

// The companions of the replaced database go aside with it: a leftover rollback journal under
// the live name would be rolled into the restored database.
inline constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-journal", "-wal", "-shm"};

// The name the live database goes aside under: the stamp's own, or the first numbered one that
// neither a copy nor a companion of one holds, so that no earlier copy is ever replaced.
std::string free_pre_restore_name(const std::filesystem::path& live, std::string_view stamp);

// Deletes every pre-restore copy but the newest `keep`, by the stamp and number in the name,
// together with its companions. Other files are left alone; a file that cannot be deleted stays
// and is logged.
void prune_pre_restore_copies(const std::filesystem::path& data_dir,
                              std::size_t keep = kKeptPreRestoreCopies);

}  // namespace mirevast::backup
