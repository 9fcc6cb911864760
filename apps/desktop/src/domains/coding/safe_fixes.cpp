/*
 * Works out repairs from the wording of findings and applies them to texts in memory; it writes no
 * file. A broken reference is pointed at the one listed file with nearly the same name, looked up
 * through NearNames, and an unclosed element gets its closing tag where an enclosing element ends.
 * Whatever fits neither yields a hint for manual work. propose_fix decides, fix_description words
 * the decision and apply_fix carries it out, and the last must be given the texts the proposal was
 * made from.
 */
#include "domains/coding/safe_fixes.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "domains/coding/element_scan.hpp"
#include "domains/coding/path_guard.hpp"
#include "domains/coding/text_lines.hpp"

namespace mirevast::coding {

namespace {

// This and the next string are matched against the messages of findings, so a new wording in the
// check has to be followed here or the repairs stop being offered.
constexpr std::string_view kMissingPrefix = "Verweist auf „";
constexpr std::string_view kNeverClosedEnd = "> wird nie geschlossen.";

// The pointer leads into `texts` and is valid only while that vector is unchanged; null when the
// file has no text there.
const ProjectText* text_of(const std::vector<ProjectText>& texts, std::string_view file) {
  for (const ProjectText& text : texts) {
    if (text.path == file) {
      return &text;
    }
  }
  return nullptr;
}

// The message must start with kMissingPrefix, which callers test first. „img/lgo.png“ in the
// message gives img/lgo.png; without a closing quote the whole rest is taken.
std::string missing_target(std::string_view message) {
  const std::string_view rest = message.substr(kMissingPrefix.size());
  return std::string(rest.substr(0, rest.find("“")));
}

// No folder at all and an empty folder differ: "a.png" has none, "/a.png" has an empty one, and
// the search treats them as different places.
struct SplitName {
  std::optional<std::string> folder;
  std::string name;
};

SplitName split_at_last_slash(const std::string& lowered) {
  const std::size_t slash = lowered.rfind('/');
  if (slash == std::string::npos) {
    return {std::nullopt, lowered};
  }
  return {lowered.substr(0, slash), lowered.substr(slash + 1)};
}

// Splits into whole UTF-8 characters, so that exchanging "ü" for "u" counts as one edit and not as
// two bytes.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = base::next_char_boundary(text, at);
    chars.push_back(text.substr(at, next - at));
    at = next;
  }
  return chars;
}

// Counts insertions, deletions and substitutions while keeping a single row of the table. Two
// swapped letters cost two: "stlye" to "style" is 2.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  const auto left = characters(a);
  const auto right = characters(b);
  std::vector<std::size_t> row(right.size() + 1);
  // The first row: from an empty left side, j characters take j insertions.
  for (std::size_t j = 0; j <= right.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= left.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= right.size(); ++j) {
      // The value of the previous row is saved before it is overwritten, since it is the diagonal
      // of the next column.
      const std::size_t above = row[j];
      const std::size_t substitute = diagonal + (left[i - 1] == right[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
      diagonal = above;
    }
  }
  return row[right.size()];
}

// A listed name goes into an attribute of a page: every segment must be one the guard accepts,
// or a name such as logo".png would break the markup it is written into.
bool is_safe_listed_path(std::string_view path) {
  std::size_t start = 0;
  // With "<=" a trailing slash leaves an empty last segment, which the guard refuses, as it does a
  // ".." for its final dot.
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (!validate_path_segment(path.substr(start, slash - start))) {
      return false;
    }
    start = slash + 1;
  }
  return true;
}

std::optional<FixProposal> propose_rewrite(const Finding& finding, NearNames& near) {
  // Without a line there is no place to rewrite.
  if (!finding.line) {
    return std::nullopt;
  }
  const std::string target = missing_target(finding.message);
  const auto only = near.only_near(target);
  if (!only) {
    return std::nullopt;
  }
  return RewriteReference{finding.file, static_cast<std::size_t>(*finding.line), target, *only};
}

// The hint of a finding that has no safe fix.
std::string hint_without_fix(const Finding& finding) {
  if (finding.message.starts_with("Keine index.html")) {
    return "Welche Seite der Einstieg sein soll, lässt sich nicht erraten — eine leere index.html "
           "würde den Fehler nur verdecken. Lege sie an oder benenne die Startseite um.";
  }
  if (finding.message.starts_with(kMissingPrefix)) {
    return fmt::format(
        "Was in „{}“ stehen soll, weiß Mirevast nicht, und keine vorhandene Datei heißt fast so — "
        "eine leere Datei würde den Fehler nur verdecken. Füge die Datei hinzu oder entferne den "
        "Verweis.",
        missing_target(finding.message));
  }
  return "Dafür gibt es keine sichere automatische Korrektur — bitte von Hand ändern.";
}

std::optional<FixProposal> propose_closing(const Finding& finding,
                                           const std::vector<ProjectText>& texts) {
  const std::string_view message = finding.message;
  // Takes what stands between "<" and the fixed ending, which begins with ">": "<div> wird nie
  // geschlossen." has 27 characters, 27 - 1 - 23 = 3, so "div".
  const std::string tag(message.substr(1, message.size() - 1 - kNeverClosedEnd.size()));
  const ProjectText* text = text_of(texts, finding.file);
  if (!finding.line || text == nullptr) {
    return std::nullopt;
  }
  const std::size_t opened_on = static_cast<std::size_t>(*finding.line);
  const std::vector<std::string_view> lines = text_lines(text->content);
  // Unless the scan finds a better place, the tag goes after the last line.
  InsertClosingTag proposal{finding.file, tag, lines.size() + 1, std::nullopt};
  ElementScan scan;
  scan.closed = [&](std::span<const OpenElement> above, std::size_t line, std::size_t column) {
    const bool ends_it = std::any_of(above.begin(), above.end(), [&](const OpenElement& element) {
      return element.name == tag && element.line == opened_on;
    });
    if (ends_it) {
      proposal.before_line = line;
      // Both tags on one line leave no line to insert between, so the column is kept: in
      // "<p><b>x</p>" it is 7, which gives "<p><b>x</b></p>".
      if (line == opened_on) {
        proposal.before_column = column;
      }
    }
    // Stopping at the first hit keeps a later closing tag from moving the place.
    return ends_it;
  };
  scan_elements(lines, scan);
  return proposal;
}

bool is_never_closed(std::string_view message) {
  // 24 is the "<" plus the 23 characters of the ending, so the two cannot overlap and the length
  // worked out in propose_closing cannot fall below zero.
  return message.starts_with('<') && message.ends_with(kNeverClosedEnd) && message.size() >= 24;
}

// The lines carry no breaks of their own; `final_break` restores the last one, so a file keeps the
// ending it had.
std::string join_lines(const std::vector<std::string>& lines, bool final_break) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    joined += i == 0 ? "" : "\n";
    joined += lines[i];
  }
  return final_break ? joined + "\n" : joined;
}

bool insert_closing_tag(const InsertClosingTag& fix, std::vector<std::string>& lines) {
  // Lines count from 1 and the index from 0; a line past the end is cut to lines.size(), which
  // appends.
  const std::size_t index = std::min(fix.before_line == 0 ? 0 : fix.before_line - 1, lines.size());
  const std::string closing = "</" + fix.tag + ">";
  if (fix.before_column && index < lines.size() && *fix.before_column <= lines[index].size()) {
    lines[index].insert(*fix.before_column, closing);
    return true;
  }
  std::string indent;
  if (index < lines.size()) {
    const std::string& line = lines[index];
    // Takes the indent of the line that closes the parent and goes two blanks deeper: before "
    // </body>" the new line is "    </div>".
    indent = line.substr(0, line.find_first_not_of(" \t\f\v"));
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), indent + "  " + closing);
  return true;
}

bool rewrite_reference(const RewriteReference& fix, std::vector<std::string>& lines) {
  if (fix.line == 0 || fix.line > lines.size()) {
    return false;
  }
  std::string& line = lines[fix.line - 1];
  // src is tried before href, and one occurrence is changed. A line with neither double-quoted
  // form returns false, which apply_fix passes on as no edit.
  for (std::string_view opening : {"src=\"", "href=\""}) {
    const std::size_t at = line.find(std::string(opening) + fix.old_target);
    if (at != std::string::npos) {
      line.replace(at + opening.size(), fix.old_target.size(), fix.new_target);
      return true;
    }
  }
  return false;
}

// Works for each kind of fix because they all have a `file`; the reference points into the
// proposal.
const std::string& file_of(const FixProposal& proposal) {
  return std::visit([](const auto& fix) -> const std::string& { return fix.file; }, proposal);
}

}  // namespace

// Lower-cases and measures the names once for all searches. Entries keep a pointer to the path in
// `listing`, so the listing must outlive this object and stay unchanged.
NearNames::NearNames(const std::vector<std::string>& listing) {
  entries_.reserve(listing.size());
  for (const std::string& path : listing) {
    if (!is_safe_listed_path(path)) {
      continue;
    }
    SplitName split = split_at_last_slash(base::ascii_lower(path));
    const std::size_t chars = base::utf8_length(split.name);
    entries_.push_back({std::move(split.folder), std::move(split.name), chars, &path});
  }
}

// An empty result is remembered too, so a target that many pages refer to is searched for once.
std::optional<std::string> NearNames::only_near(const std::string& target) {
  const auto known = found_.find(target);
  if (known != found_.end()) {
    return known->second;
  }
  auto only = search(target);
  found_.emplace(target, only);
  return only;
}

// A match needs the same folder and ending and a stem at most two edits away. For "img/lgo.png",
// "img/logo.png" is one edit off and is returned; if "img/logos.png" is listed as well, two edits
// off, there are two candidates and no answer.
std::optional<std::string> NearNames::search(const std::string& target) const {
  const SplitName wanted = split_at_last_slash(base::ascii_lower(target));
  const std::size_t dot = wanted.name.rfind('.');
  if (dot == std::string::npos) {
    return std::nullopt;
  }
  const std::string ending = wanted.name.substr(dot);
  const std::string stem = wanted.name.substr(0, dot);
  const std::size_t stem_chars = base::utf8_length(stem);
  const std::size_t ending_chars = base::utf8_length(ending);
  std::optional<std::string> only;
  for (const Entry& entry : entries_) {
    // The shared ending also makes the subtraction of ending_chars below sound. A name that
    // differs just in ASCII case is equal here and passed over.
    if (entry.folder != wanted.folder || !entry.name.ends_with(ending) ||
        entry.name == wanted.name) {
      continue;
    }
    // The distance is at least the difference in length, which is cheap to know.
    const std::size_t chars = entry.name_chars - ending_chars;
    // The lengths are unsigned, so the smaller is taken from the larger; the other way round would
    // wrap to a huge number.
    if ((chars > stem_chars ? chars - stem_chars : stem_chars - chars) > 2 ||
        edit_distance(std::string_view(entry.name).substr(0, entry.name.size() - ending.size()),
                      stem) > 2) {
      continue;
    }
    // A second near name makes the choice a guess, so nothing is proposed.
    if (only) {
      return std::nullopt;
    }
    // The path as listed, in its own case, not the lower-case copy used for comparing.
    only = *entry.path;
  }
  return only;
}

std::optional<FixProposal> propose_fix(const Finding& finding, NearNames& near,
                                       const std::vector<ProjectText>& texts) {
  if (finding.message.starts_with(kMissingPrefix)) {
    return propose_rewrite(finding, near);
  }
  if (is_never_closed(finding.message)) {
    return propose_closing(finding, texts);
  }
  return std::nullopt;
}

// Fills either the fix or the hint, never both, so the reader of a view can tell by which one is
// set.
FindingView describe_finding(const Finding& finding, NearNames& near,
                             const std::vector<ProjectText>& texts) {
  if (auto proposal = propose_fix(finding, near, texts)) {
    return {finding, fix_description(*proposal), std::nullopt};
  }
  return {finding, std::nullopt, hint_without_fix(finding)};
}

std::optional<FixProposal> propose_fix(const Finding& finding,
                                       const std::vector<std::string>& listing,
                                       const std::vector<ProjectText>& texts) {
  // Built for this one call; to go through many findings, share one NearNames through the other
  // overload, so the listing is prepared once and repeated targets are remembered.
  NearNames near(listing);
  return propose_fix(finding, near, texts);
}

std::string fix_description(const FixProposal& proposal) {
  if (const auto* insert = std::get_if<InsertClosingTag>(&proposal)) {
    return fmt::format("</{}> in {} vor Zeile {} einfügen.", insert->tag, insert->file,
                       insert->before_line);
  }
  // std::get throws on another alternative, so a new kind of fix needs its own branch above.
  const auto& rewrite = std::get<RewriteReference>(proposal);
  return fmt::format("Verweis in {} Zeile {} von „{}“ auf „{}“ ändern — diese Datei gibt es.",
                     rewrite.file, rewrite.line, rewrite.old_target, rewrite.new_target);
}

std::optional<std::string> manual_hint(const Finding& finding,
                                       const std::vector<std::string>& listing,
                                       const std::vector<ProjectText>& texts) {
  // Runs the whole proposal, so a hint exists exactly when propose_fix finds nothing.
  if (propose_fix(finding, listing, texts)) {
    return std::nullopt;
  }
  return hint_without_fix(finding);
}

FindingView describe_finding(const Finding& finding, const std::vector<std::string>& listing,
                             const std::vector<ProjectText>& texts) {
  NearNames near(listing);
  return describe_finding(finding, near, texts);
}

std::optional<FileEdit> apply_fix(const FixProposal& proposal,
                                  const std::vector<ProjectText>& texts) {
  const ProjectText* text = text_of(texts, file_of(proposal));
  if (text == nullptr) {
    return std::nullopt;
  }
  std::vector<std::string> lines;
  // Copied into strings of their own, because the edit changes lines while `texts` stays as it
  // was.
  for (std::string_view line : text_lines(text->content)) {
    lines.emplace_back(line);
  }
  const bool applied = std::visit(
      [&](const auto& fix) {
        // Chosen at compile time; anything other than InsertClosingTag must be acceptable to
        // rewrite_reference.
        if constexpr (std::is_same_v<std::decay_t<decltype(fix)>, InsertClosingTag>) {
          return insert_closing_tag(fix, lines);
        } else {
          return rewrite_reference(fix, lines);
        }
      },
      proposal);
  if (!applied) {
    return std::nullopt;
  }
  return FileEdit{text->path, join_lines(lines, text->content.ends_with('\n'))};
}

}  // namespace mirevast::coding
