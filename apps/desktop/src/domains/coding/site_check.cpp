/*
 * Checks a project's pages by text alone and turns each finding into a view for display. A folder
 * is first listed and its texts loaded; the pages among those texts are then cut into lines, which
 * go through an element scan and a search for references missing from the listing. With hints
 * wanted, the findings pass one by one to the fix code, which shares a single near-name search
 * among them. The views finally become JSON.
 */
#include "domains/coding/site_check.hpp"

#include <array>
#include <unordered_set>

#include "base/json.hpp"
#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "domains/coding/element_scan.hpp"
#include "domains/coding/project_files.hpp"
#include "domains/coding/safe_fixes.hpp"
#include "domains/coding/text_lines.hpp"
#include "platform/beneath_folder.hpp"

namespace mirevast::coding {

namespace {

// The double quote belongs to the opening, so a value runs from there to the next double quote on
// the same line.
constexpr std::array<std::string_view, 2> kReferenceOpenings = {"src=\"", "href=\""};
constexpr std::array<std::string_view, 6> kNotFileReferences = {"http://", "https://", "//",
                                                                "#",       "data:",    "mailto:"};

// An empty value counts as no reference, so href="" yields no finding.
bool is_file_reference(std::string_view value) {
  if (value.empty()) {
    return false;
  }
  for (std::string_view prefix : kNotFileReferences) {
    if (value.starts_with(prefix)) {
      return false;
    }
  }
  return true;
}

// Both sides are lowered before comparing, so a reference to "Logo.PNG" finds a listed "logo.png".
class ReferenceCheck {
 public:
  explicit ReferenceCheck(const std::vector<std::string>& listing) {
    for (const std::string& path : listing) {
      existing_.insert(base::ascii_lower(path));
    }
  }

  void check_line(std::string_view line, std::uint64_t number, const std::string& file,
                  std::vector<Finding>& out) const {
    for (std::string_view opening : kReferenceOpenings) {
      std::size_t pos = 0;
      while ((pos = line.find(opening, pos)) != std::string_view::npos) {
        const std::size_t start = pos + opening.size();
        const std::size_t quote = line.find('"', start);
        if (quote == std::string_view::npos) {
          break;
        }
        // Moving past the closing quote before any `continue` keeps the loop advancing; otherwise
        // a skipped value such as "#top" would be found again without end.
        pos = quote + 1;
        const std::string_view value = line.substr(start, quote - start);
        if (!is_file_reference(value)) {
          continue;
        }
        // Query and fragment are cut off before the lookup: "style.css?v=2#top" is looked up as
        // "style.css". A value that is only a query, like "?x", leaves an empty target and is
        // reported.
        const std::string_view target = value.substr(0, value.find_first_of("?#"));
        if (target.empty() || !existing_.contains(base::ascii_lower(target))) {
          out.push_back(
              {number, file,
               "Verweist auf „" + std::string(target) + "“, das es im Projekt nicht gibt."});
        }
      }
    }
  }

 private:
  std::unordered_set<std::string> existing_;
};

// The callbacks hold references to `file` and `out`, so the scan object must not outlive this
// call.
void check_elements(const std::vector<std::string_view>& lines, const std::string& file,
                    std::vector<Finding>& out) {
  ElementScan scan;
  scan.never_closed = [&](const OpenElement& element) {
    out.push_back({element.line, file, "<" + element.name + "> wird nie geschlossen."});
  };
  scan.closed_without_open = [&](std::string_view name, std::size_t line) {
    const std::string tag(name);
    out.push_back({line, file, "</" + tag + "> ohne passendes <" + tag + ">."});
  };
  scan_elements(lines, scan);
}

bool is_page(std::string_view path) {
  return base::ascii_lower(path).ends_with(".html");
}

}  // namespace

std::vector<ProjectText> load_project_texts(const std::filesystem::path& folder,
                                            const std::vector<std::string>& listing) {
  std::vector<ProjectText> texts;
  auto opened = platform::BeneathFolder::open(folder);
  // A folder that can't be opened gives an empty list, the same result as a folder without
  // readable texts.
  if (!opened) {
    return texts;
  }
  for (const std::string& path : listing) {
    auto content = opened->read_regular_file(path);
    if (content && base::is_valid_utf8(*content)) {
      texts.push_back({path, std::move(*content)});
    }
  }
  return texts;
}

std::vector<Finding> check_project(const std::vector<std::string>& listing,
                                   const std::vector<ProjectText>& texts) {
  std::vector<Finding> findings;
  bool has_entry = false;
  for (const std::string& path : listing) {
    // The whole path is compared, so "Index.html" at the top counts as the entry page but
    // "docs/index.html" does not.
    has_entry = has_entry || base::ascii_lower(path) == "index.html";
  }
  if (!has_entry) {
    findings.push_back({std::nullopt, "index.html", std::string(kNoEntryPage)});
  }
  const ReferenceCheck references(listing);
  for (const ProjectText& text : texts) {
    if (!is_page(text.path)) {
      continue;
    }
    // The lines are views into `text.content`, which must stay unchanged while they are in use.
    // Within a page, element findings come before reference findings.
    const std::vector<std::string_view> lines = text_lines(text.content);
    check_elements(lines, text.path, findings);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      references.check_line(lines[i], i + 1, text.path, findings);
    }
  }
  return findings;
}

std::vector<FindingView> check_project_with_hints(const std::vector<std::string>& listing,
                                                  const std::vector<ProjectText>& texts) {
  std::vector<FindingView> views;
  NearNames near(listing);
  for (const Finding& finding : check_project(listing, texts)) {
    views.push_back(describe_finding(finding, near, texts));
  }
  return views;
}

ProjectContent read_project_content(const std::filesystem::path& folder) {
  ProjectContent content;
  for (ProjectFile& file : list_project_files(folder)) {
    // The listing must be complete before the texts are loaded, since loading goes by it.
    content.listing.push_back(std::move(file.path));
  }
  content.texts = load_project_texts(folder, content.listing);
  return content;
}

Json finding_views_json(const std::vector<FindingView>& views) {
  Json list = Json::array();
  for (const FindingView& view : views) {
    const Finding& finding = view.finding;
    // Absent values are written as null, so each object has the same five keys.
    list.push_back(Json{{"file", finding.file},
                        {"line", finding.line ? Json(*finding.line) : Json(nullptr)},
                        {"message", finding.message},
                        {"fix", view.fix ? Json(*view.fix) : Json(nullptr)},
                        {"manual", view.manual ? Json(*view.manual) : Json(nullptr)}});
  }
  return list;
}

}  // namespace mirevast::coding
