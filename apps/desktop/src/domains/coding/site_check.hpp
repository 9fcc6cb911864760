#pragma once
// The project checker: without building or running anything it reports what would stop the
// preview from showing: a missing entry page, elements opened and never closed (or closed
// without being opened), and references from a page to files the project does not contain.
// Faults of the content are findings, never errors.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/json_fwd.hpp"

namespace mirevast::coding {

struct ProjectText {
  std::string path;  // as listed
  std::string content;
};

struct Finding {
  std::optional<std::uint64_t> line;  // none for the missing entry page
  std::string file;
  std::string message;
};

struct FindingView {
  Finding finding;
  std::optional<std::string> fix;     // the safe fix's description
  std::optional<std::string> manual;  // or the hint for a fix by hand
};

inline constexpr std::string_view kNoEntryPage =
    "Keine index.html — ohne Einstiegsdatei kann die Vorschau nichts anzeigen.";

// Every listed file that is a regular file of valid UTF-8, in listing order; the rest is left
// out without a report.
std::vector<ProjectText> load_project_texts(const std::filesystem::path& folder,
                                            const std::vector<std::string>& listing);

// `listing`: every file of the project, sorted in byte order.
std::vector<Finding> check_project(const std::vector<std::string>& listing,
                                   const std::vector<ProjectText>& texts);
std::vector<FindingView> check_project_with_hints(const std::vector<std::string>& listing,
                                                  const std::vector<ProjectText>& texts);

// The project's listing and texts, read afresh.
struct ProjectContent {
  std::vector<std::string> listing;
  std::vector<ProjectText> texts;
};
ProjectContent read_project_content(const std::filesystem::path& folder);

Json finding_views_json(const std::vector<FindingView>& views);

}  // namespace mirevast::coding
