#include "domains/admin/audit_export.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "base/file_stamp.hpp"
#include "base/replace_file.hpp"
#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "domains/admin/admin_action.hpp"
#include "domains/admin/admin_error.hpp"
#include "domains/admin/sorted_members.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::admin {

namespace {

namespace fs = std::filesystem;
using AuditKind = AdminError::Kind;

constexpr std::int64_t kPageLength = 500;
constexpr std::size_t kMostEntries = 20'000;

struct CollectedTrail {
  Json entries = Json::array();
  std::int64_t total = 0;  // of the last answer
};

// An integer within the signed 64-bit range, else 0.
std::int64_t total_of(const Json& answer) {
  if (!answer.is_object()) {
    return 0;
  }
  const auto total = answer.find("total");
  if (total == answer.end() || !total->is_number_integer()) {
    return 0;
  }
  if (total->is_number_unsigned() &&
      total->get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return 0;
  }
  return total->get<std::int64_t>();
}

// The page's entries; anything but an array is an empty page.
Json entries_of(Json answer) {
  if (answer.is_object()) {
    if (auto entries = answer.find("entries"); entries != answer.end() && entries->is_array()) {
      return std::move(*entries);
    }
  }
  return Json::array();
}

// Pages one after another. The offset moves on by what a page brought, so a function that
// sends more or fewer entries than asked for gives neither duplicates nor gaps.
std::expected<CollectedTrail, AdminError> collect_trail(const runtime::AppState& state,
                                                        const Json& filters) {
  CollectedTrail trail;
  std::int64_t offset = 0;
  for (;;) {
    Json query = filters;
    query["limit"] = kPageLength;
    query["offset"] = offset;
    MIREVAST_TRY(Json answer, run_admin_action(state, "audit", with_sorted_members(query)));
    trail.total = total_of(answer);
    Json page = entries_of(std::move(answer));
    for (Json& entry : page) {
      trail.entries.push_back(std::move(entry));
    }
    const auto collected = static_cast<std::int64_t>(trail.entries.size());
    if (std::cmp_less(page.size(), kPageLength) || trail.entries.size() >= kMostEntries ||
        collected >= trail.total) {
      return trail;
    }
    offset += static_cast<std::int64_t>(page.size());
  }
}

std::string export_document(CollectedTrail trail, const Json& filters) {
  const auto now =
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  const auto exported = static_cast<std::int64_t>(trail.entries.size());
  const Json document{{"entries", std::move(trail.entries)}, {"exportedAt", base::format_utc(now)},
                      {"exportedEntries", exported},         {"filters", filters},
                      {"matchingEntries", trail.total},      {"source", "mirevast-admin/audit"},
                      {"truncated", exported < trail.total}};
  // The entries were parsed from UTF-8, so nothing is replaced in practice.
  return with_sorted_members(document).dump(2, ' ', false, Json::error_handler_t::replace);
}

AdminError file_failure(const std::error_code& error) {
  return {AuditKind::export_file, error.message(), {}};
}

// Two exports in the same second each get a file: a taken name is never replaced, the next
// one tried is "<stem>-2.json", then "-3", and so on.
std::expected<fs::path, AdminError> write_new_export(const fs::path& folder,
                                                     const std::string& stem,
                                                     const std::string& text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (int attempt = 1;; ++attempt) {
    const std::string suffix = attempt == 1 ? "" : "-" + std::to_string(attempt);
    fs::path path = folder / (stem + suffix + ".json");
    auto created = base::create_new_file(path, {bytes, text.size()});
    if (created) {
      return path;
    }
    if (created.error() != std::errc::file_exists) {
      return std::unexpected(file_failure(created.error()));
    }
  }
}

}  // namespace

std::expected<std::string, AdminError> export_admin_audit_log(const runtime::AppState& state,
                                                              const Json& filters) {
  MIREVAST_TRY(auto trail, collect_trail(state, filters));
  const std::string text = export_document(std::move(trail), filters);
  if (state.data_dir.empty()) {
    return std::unexpected(AdminError{AuditKind::no_data_location, {}, {}});
  }
  const fs::path folder = state.data_dir / runtime::kExportsFolder;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    return std::unexpected(file_failure(error));
  }
  const std::string stem =
      "mirevast-admin-audit-" + base::utc_file_stamp(std::chrono::system_clock::now());
  MIREVAST_TRY(const fs::path path, write_new_export(folder, stem, text));
  return base::to_valid_utf8(path.string());
}

}  // namespace mirevast::admin
