#include "domains/backup/pre_restore_copies.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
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
    if (i == 8 ? text[i] != '-' : !digit) {
      return false;
    }
  }
  return true;
}

// The stamp of a pre-restore copy or of one of its companions; none for every other name.
std::optional<std::string> copy_stamp(std::string_view name) {
  const std::string prefix = std::string(db::kDatabaseFileName) + std::string(kPreRestoreInfix);
  if (!name.starts_with(prefix) || name.size() < prefix.size() + kStampSize) {
    return std::nullopt;
  }
  const std::string_view stamp = name.substr(prefix.size(), kStampSize);
  const std::string_view suffix = name.substr(prefix.size() + kStampSize);
  const bool companion = std::find(kCompanionSuffixes.begin(), kCompanionSuffixes.end(), suffix) !=
                         kCompanionSuffixes.end();
  if (!is_stamp(stamp) || !(suffix.empty() || companion)) {
    return std::nullopt;
  }
  return std::string(stamp);
}

// The files of each copy, newest stamp first.
std::map<std::string, std::vector<fs::path>, std::greater<>> copies_by_stamp(
    const fs::path& data_dir) {
  std::map<std::string, std::vector<fs::path>, std::greater<>> copies;
  std::error_code ec;
  for (fs::directory_iterator it(data_dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (auto stamp = copy_stamp(it->path().filename().string())) {
      copies[*stamp].push_back(it->path());
    }
  }
  return copies;
}

void remove_logged(const fs::path& file) {
  std::error_code ec;
  if (!fs::remove(file, ec) && ec) {
    logging::warn(kTarget, "old pre-restore copy could not be deleted",
                  {{"file", file.filename().string()}, {"error", ec.message()}});
  }
}

}  // namespace

void prune_pre_restore_copies(const fs::path& data_dir, std::size_t keep) {
  std::size_t seen = 0;
  for (const auto& [stamp, files] : copies_by_stamp(data_dir)) {
    if (++seen <= keep) {
      continue;
    }
    std::for_each(files.begin(), files.end(), remove_logged);
  }
}

}  // namespace mirevast::backup
