#pragma once
// Safe fixes for the checker's findings: a repair that follows from the project's content alone,
// changes exactly one existing file and creates or deletes none. An element never closed gets
// its closing tag inserted; a reference to a missing file is rewritten when exactly one listed
// file has almost that name. Everything else gets a hint for a fix by hand.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "domains/coding/site_check.hpp"

namespace mirevast::coding {

struct InsertClosingTag {
  std::string file;
  std::string tag;
  std::size_t before_line = 0;  // one past the last line: at the end of the file
  // When the closing tag that ends the element stands on the element's own opening line, the
  // new tag goes right before its "<" on that line (a new line would land above the element).
  std::optional<std::size_t> before_column;
};

struct RewriteReference {
  std::string file;
  std::size_t line = 0;
  std::string old_target;  // as written
  std::string new_target;  // the listed path
};

using FixProposal = std::variant<InsertClosingTag, RewriteReference>;

struct FileEdit {
  std::string file;
  std::string content;
};

// The listing prepared for the search of a near name, with the searches already made: a check
// with many findings on the same missing file searches the listing once for it.
class NearNames {
 public:
  explicit NearNames(const std::vector<std::string>& listing);
  // The one listed path whose name is almost the target's; none for none or several.
  std::optional<std::string> only_near(const std::string& target);

 private:
  struct Entry {
    std::optional<std::string> folder;  // ASCII lower case
    std::string name;                   // ASCII lower case
    std::size_t name_chars = 0;
    const std::string* path = nullptr;
  };
  std::optional<std::string> search(const std::string& target) const;

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::optional<std::string>> found_;
};

std::optional<FixProposal> propose_fix(const Finding& finding, NearNames& near,
                                       const std::vector<ProjectText>& texts);
FindingView describe_finding(const Finding& finding, NearNames& near,
                             const std::vector<ProjectText>& texts);

std::optional<FixProposal> propose_fix(const Finding& finding,
                                       const std::vector<std::string>& listing,
                                       const std::vector<ProjectText>& texts);
std::string fix_description(const FixProposal& proposal);
std::optional<std::string> manual_hint(const Finding& finding,
                                       const std::vector<std::string>& listing,
                                       const std::vector<ProjectText>& texts);
FindingView describe_finding(const Finding& finding, const std::vector<std::string>& listing,
                             const std::vector<ProjectText>& texts);
std::optional<FileEdit> apply_fix(const FixProposal& proposal,
                                  const std::vector<ProjectText>& texts);

}  // namespace mirevast::coding
