/*
 * Recognises pre-restore copies by file name alone and orders them by stamp and sequence number.
 * copy_key parses a name, copies_by_key gathers a copy and its companions under one key, and
 * prune_pre_restore_copies walks those groups from the newest on. free_pre_restore_name writes the
 * same form that copy_key reads back, so the two must change together, or new copies would not be
 * found for pruning.
 */
#include "domains/backup/pre_restore_copies.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "db/encryption.hpp"
#include "logging/logging.hpp"

namespace mirevast::backup {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTarget = "mirevast::backup";
constexpr std::size_t kStampSize = std::string_view("20241231-235959").size();

bool is_stamp(std::string_view text) {
  if (text.size() != kStampSize) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    // Index 8 is the hyphen between the eight date digits and the six time digits. The fixed width
    // makes text order equal time order, which the sorting of the keys relies on.
    if (i == 8 ? text[i] != '-' : !digit) {
      return false;
    }
  }
  return true;
}

// A copy's stamp and its place among the copies of that second: 1 for the first, else the
// number after the stamp.
using CopyKey = std::pair<std::string, unsigned>;

// "-<number>" at the start of `rest`, taken off it; 1 when there is none.
std::optional<unsigned> take_sequence(std::string_view& rest) {
  // "-2-wal" yields 2 and leaves "-wal"; "-wal" alone yields 1 and stays whole, because no digit
  // follows its hyphen.
  if (rest.size() < 2 || rest[0] != '-' || std::isdigit(static_cast<unsigned char>(rest[1])) == 0) {
    return 1;
  }
  unsigned sequence = 0;
  const auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), sequence);
  // A number too large for unsigned gives no key, so such a file is not treated as a copy.
  if (error != std::errc()) {
    return std::nullopt;
  }
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return sequence;
}

// The key of a pre-restore copy or of one of its companions; none for every other name.
std::optional<CopyKey> copy_key(std::string_view name) {
  const std::string prefix = std::string(db::kDatabaseFileName) + std::string(kPreRestoreInfix);
  if (!name.starts_with(prefix) || name.size() < prefix.size() + kStampSize) {
    return std::nullopt;
  }
  const std::string_view stamp = name.substr(prefix.size(), kStampSize);
  std::string_view suffix = name.substr(prefix.size() + kStampSize);
  const auto sequence = take_sequence(suffix);
  // What remains after the number must be empty or exactly a companion suffix; a name ending in
  // ".bak" is therefore not a copy and is never pruned.
  const bool companion = std::find(kCompanionSuffixes.begin(), kCompanionSuffixes.end(), suffix) !=
                         kCompanionSuffixes.end();
  if (!is_stamp(stamp) || !sequence || !(suffix.empty() || companion)) {
    return std::nullopt;
  }
  return CopyKey{std::string(stamp), *sequence};
}

// The files of each copy, newest first.
std::map<CopyKey, std::vector<fs::path>, std::greater<>> copies_by_key(const fs::path& data_dir) {
  // The sequence is compared as a number, so copy 10 of a second ranks newer than copy 2, which
  // text order would reverse.
  std::map<CopyKey, std::vector<fs::path>, std::greater<>> copies;
  std::error_code ec;
  for (fs::directory_iterator it(data_dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (auto key = copy_key(it->path().filename().string())) {
      copies[*key].push_back(it->path());
    }
  }
  return copies;
}

bool taken(const std::string& aside) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as holding
  // the name.
  if (fs::exists(fs::symlink_status(aside, ec))) {
    return true;
  }
  return std::ranges::any_of(kCompanionSuffixes, [&](std::string_view suffix) {
    return fs::exists(fs::symlink_status(aside + std::string(suffix), ec));
  });
}

void remove_logged(const fs::path& file) {
  std::error_code ec;
  // A file that is already gone returns false without an error and is not logged.
  if (!fs::remove(file, ec) && ec) {
    logging::warn(kTarget, "old pre-restore copy could not be deleted",
                  {{"file", file.filename().string()}, {"error", ec.message()}});
  }
}

}  // namespace

void prune_pre_restore_copies(const fs::path& data_dir, std::size_t keep) {
  std::size_t seen = 0;
  for (const auto& [key, files] : copies_by_key(data_dir)) {
    // Counts copies, not files: with keep 3 and five copies, the fourth and fifth groups are
    // deleted with all their companions.
    if (++seen <= keep) {
      continue;
    }
    std::for_each(files.begin(), files.end(), remove_logged);
  }
}

std::string free_pre_restore_name(const fs::path& live, std::string_view stamp) {
  const std::string first = live.string() + std::string(kPreRestoreInfix) + std::string(stamp);
  std::string aside = first;
  // Numbering starts at 2 because the name without a number counts as 1 in the key.
  for (unsigned sequence = 2; taken(aside); ++sequence) {
    aside = first + "-" + std::to_string(sequence);
  }
  return aside;
}

}  // namespace mirevast::backup
