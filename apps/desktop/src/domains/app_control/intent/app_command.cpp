#include "domains/app_control/intent/app_command.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "domains/app_control/intent/negation.hpp"
#include "domains/app_control/intent/text_forms.hpp"
#include "domains/app_control/open_target.hpp"

namespace mirevast::app_control {

namespace {

using Kind = AppCommand::Kind;

constexpr std::array<std::string_view, 5> kSearchTriggers = {
    "google ", "im browser nach", "im browser suchen", "im internet nach", "duckduckgo"};
constexpr std::array<std::string_view, 7> kSearchPrefixes = {
    "im browser nach", "im internet nach", "google nach", "duckduckgo nach",
    "google",          "suche nach",       "such nach"};
constexpr std::array<std::string_view, 9> kQueryFillerWords = {
    "im", "up", "for", "mir", "mal", "nach", "doch", "bitte", "internet"};

constexpr std::array<std::string_view, 8> kMoveSeparators = {
    " nach ", " auf den ", " auf das ", " auf ", " in den ", " in das ", " in ", " to "};

// The marks a typed text is quoted in, and the mark that closes each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTypedQuotes = {{
    {"\"", "\""},
    {"\u00AB", "\u00BB"},
    {"\u00BB", "\u00AB"},
    {"\u201C", "\u201D"},
    {"\u201E", "\u201C"},
}};

// A query shorter than this says nothing to search for.
constexpr std::size_t kShortestQuery = 2;

template <std::size_t N>
bool holds_any(std::string_view text, const std::array<std::string_view, N>& phrases) {
  return std::ranges::any_of(phrases,
                             [&](std::string_view phrase) { return contains(text, phrase); });
}

AppCommand command_for(Kind kind, const AppAccessEntry& program) {
  return AppCommand{.kind = kind, .app_key = program.app_key, .display_name = program.display_name};
}

std::optional<std::string> typed_text(std::string_view text) {
  std::size_t open = std::string_view::npos;
  const std::pair<std::string_view, std::string_view>* pair = nullptr;
  for (const auto& candidate : kTypedQuotes) {
    if (const std::size_t at = text.find(candidate.first); at < open) {
      open = at;
      pair = &candidate;
    }
  }
  if (pair == nullptr) {
    return std::nullopt;
  }
  const std::size_t inner = open + pair->first.size();
  const std::size_t close = text.find(pair->second, inner);
  if (close == std::string_view::npos || close == inner) {
    return std::nullopt;
  }
  return std::string(text.substr(inner, close - inner));
}

std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

// "strg + s" as "strg+s".
std::string joined_plus(std::string_view text) {
  return replaced(replaced(replaced(text, " + ", "+"), "+ ", "+"), " +", "+");
}

bool is_key_character(std::string_view text, std::size_t pos) {
  return text[pos] == '+' || base::word_character_at(text, pos);
}

std::string_view strip_to_key_characters(std::string_view word) {
  std::size_t start = 0;
  while (start < word.size() && !is_key_character(word, start)) {
    start = base::next_char_boundary(word, start);
  }
  std::size_t end = word.size();
  while (end > start) {
    std::size_t previous = end - 1;
    while (previous > start && !base::is_char_boundary(word, previous)) {
      --previous;
    }
    if (is_key_character(word, previous)) {
      break;
    }
    end = previous;
  }
  return word.substr(start, end - start);
}

bool is_single_ascii_alnum(std::string_view part) {
  return part.size() == 1 &&
         ((part[0] >= 'a' && part[0] <= 'z') || (part[0] >= 'A' && part[0] <= 'Z') ||
          (part[0] >= '0' && part[0] <= '9'));
}

// Modifiers, then one main key or a single letter or digit; none when the word breaks that.
std::optional<std::string> combination_of(std::string_view word) {
  std::string combination;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(word.find('+', start), word.size());
    const std::string_view part = word.substr(start, end - start);
    const auto canonical = canonical_key_name(part);
    const bool last = end == word.size();
    if (!last && !(canonical && is_modifier_key(*canonical))) {
      return std::nullopt;
    }
    if (last && !(canonical && !is_modifier_key(*canonical)) && !is_single_ascii_alnum(part)) {
      return std::nullopt;
    }
    combination.append(canonical ? *canonical : part);
    if (last) {
      return combination;
    }
    combination.push_back('+');
    start = end + 1;
  }
}

std::optional<std::string> key_combination(std::string_view masked) {
  const std::string joined = joined_plus(masked);
  for (const std::string_view raw : whitespace_words(joined)) {
    const std::string_view word = strip_to_key_characters(raw);
    if (word.find('+') != std::string_view::npos) {
      return combination_of(word);
    }
    if (const auto canonical = canonical_key_name(word);
        canonical && !is_modifier_key(*canonical)) {
      return std::string(*canonical);
    }
  }
  return std::nullopt;
}

std::optional<std::int32_t> as_i32(std::string_view digits) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string_view> digit_runs(std::string_view text) {
  std::vector<std::string_view> runs;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] < '0' || text[pos] > '9') {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      ++pos;
    }
    runs.push_back(text.substr(start, pos - start));
  }
  return runs;
}

std::optional<ClickPoint> click_point(std::string_view masked) {
  const auto at = find_ignore_case(masked, " bei ");
  if (!at) {
    return std::nullopt;
  }
  const auto runs = digit_runs(masked.substr(*at + 5));
  if (runs.size() < 2) {
    return std::nullopt;
  }
  const auto x = as_i32(runs[0]);
  const auto y = as_i32(runs[1]);
  if (!x || !y) {
    return std::nullopt;
  }
  const bool right = has_word(masked, "rechtsklick") || has_word(masked, "rechtsklicke") ||
                     has_word(masked, "rechts");
  return ClickPoint{*x, *y, right};
}

bool may_do(const AppAccessEntry& program, AppCapability capability) {
  return has_capability(program.capabilities, capability) &&
         has_capability(program.supported, capability);
}

std::optional<AppCommand> input_request(std::string_view text, ProgramEntries entries) {
  const auto input = parse_input_command(text, entries);
  if (!input || input->program == nullptr ||
      !may_do(*input->program, verb_capability(input->verb))) {
    return std::nullopt;
  }
  AppCommand command = command_for(Kind::type_text, *input->program);
  if (input->text) {
    command.text = *input->text;
  } else if (input->combination) {
    command.kind = Kind::send_keys;
    command.text = *input->combination;
  } else if (input->point) {
    command.kind = Kind::click;
    command.x = input->point->x;
    command.y = input->point->y;
    command.right_button = input->point->right_button;
  } else {
    return std::nullopt;
  }
  return command;
}

// Leading filler words go ("nach dem wetter" keeps "dem wetter"); a query of filler alone is
// empty.
std::string_view without_query_fillers(std::string_view query) {
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (const std::string_view word : kQueryFillerWords) {
      if (query.size() > word.size() && find_ignore_case(query.substr(0, word.size()), word) &&
          base::contains_white_space(query.substr(
              word.size(), base::next_char_boundary(query, word.size()) - word.size()))) {
        query = base::trim_white_space(query.substr(word.size()));
        dropped = true;
      } else if (query.size() == word.size() && find_ignore_case(query, word)) {
        return {};
      }
    }
  }
  return query;
}

std::optional<std::string> search_query(std::string_view text) {
  for (const std::string_view prefix : kSearchPrefixes) {
    const auto at = find_ignore_case(text, prefix);
    if (!at) {
      continue;
    }
    std::string_view query = base::trim_white_space(text.substr(*at + prefix.size()));
    query = base::trim_white_space(
        query.substr(std::min(query.find_first_not_of(",-:"), query.size())));
    query = base::trim_white_space(strip_trailing_chars(query, "!.?"));
    query = strip_marks(without_query_fillers(query), quotation_marks());
    if (base::utf8_length(query) >= kShortestQuery) {
      return std::string(query);
    }
  }
  return std::nullopt;
}

std::optional<AppCommand> web_search_request(std::string_view text, std::string_view masked,
                                             ProgramEntries entries) {
  if (!holds_any(masked, kSearchTriggers)) {
    return std::nullopt;
  }
  const AppAccessEntry* named = find_named_program(masked, entries);
  const AppAccessEntry* browser =
      named != nullptr && named->kind == AppKind::browser ? named : only_allowed_browser(entries);
  if (browser == nullptr || !has_capability(browser->capabilities, AppCapability::web_search)) {
    return std::nullopt;
  }
  auto query = search_query(text);
  if (!query) {
    return std::nullopt;
  }
  AppCommand command = command_for(Kind::web_search, *browser);
  command.text = std::move(*query);
  return command;
}

std::optional<std::string> folder_destination(std::string_view after,
                                              std::span<const FolderWord> folders) {
  const std::string lower = base::to_lower(after);
  for (const FolderWord& folder : folders) {
    if (contains(lower, folder.word)) {
      return folder.path;
    }
  }
  return std::nullopt;
}

std::optional<AppCommand> move_request(std::string_view text, const AppAccessEntry& fm,
                                       std::span<const FolderWord> folders) {
  for (const std::string_view separator : kMoveSeparators) {
    const auto at = find_ignore_case(text, separator);
    if (!at) {
      continue;
    }
    const auto from = extract_file_path(text.substr(0, *at));
    if (!from) {
      continue;
    }
    const std::string_view after = text.substr(*at + separator.size());
    auto to = extract_file_path(after);
    if (!to) {
      to = folder_destination(after, folders);
    }
    if (to) {
      AppCommand command = command_for(Kind::move_file, fm);
      command.text = *from;
      command.second = std::move(*to);
      return command;
    }
  }
  return std::nullopt;
}

std::optional<AppCommand> file_request(std::string_view text, std::string_view masked,
                                       const CommandContext& context) {
  const AppAccessEntry* fm = first_allowed(context.entries, AppKind::file_manager);
  if (fm == nullptr) {
    return std::nullopt;
  }
  if (has_file_verb(masked, FileVerb::move) &&
      has_capability(fm->capabilities, AppCapability::file_move)) {
    if (auto command = move_request(text, *fm, context.folders)) {
      return command;
    }
  }
  if (has_file_verb(masked, FileVerb::remove) &&
      has_capability(fm->capabilities, AppCapability::file_delete)) {
    if (auto path = extract_file_path(text)) {
      AppCommand command = command_for(Kind::delete_file, *fm);
      command.text = std::move(*path);
      return command;
    }
  }
  if (has_file_verb(masked, FileVerb::write) &&
      has_capability(fm->capabilities, AppCapability::file_write)) {
    if (auto path = extract_file_path(cut_before_content(text))) {
      AppCommand command = command_for(Kind::write_file, *fm);
      command.text = std::move(*path);
      command.second = content_after_marker(text);
      return command;
    }
  }
  return std::nullopt;
}

// The command before ", nicht X" when the negation only excludes another target.
std::string open_command_text(std::string_view text, ProgramEntries entries) {
  std::string quoted = mask_quoted(text);
  const auto negation = find_negation(quoted);
  if (negation && negation->kind == Negation::Kind::correction &&
      negation_names_other_target(quoted, *negation, entries)) {
    const std::string_view before = strip_trailing_chars(
        base::trim_white_space_end(std::string_view(quoted).substr(0, negation->position)), ",;");
    return std::string(before);
  }
  return quoted;
}

bool is_http_target(const std::optional<std::string>& target) {
  return target && (target->starts_with("http://") || target->starts_with("https://"));
}

std::optional<AppCommand> open_in_file_manager(std::string_view cmd, ProgramEntries entries) {
  const auto target = extract_target(cmd);
  const AppAccessEntry* fm = first_allowed(entries, AppKind::file_manager);
  if (!target || is_http_target(target) || fm == nullptr ||
      !has_capability(fm->capabilities, AppCapability::open_path)) {
    return std::nullopt;
  }
  std::string path = cut_at_file_name(*target);
  if (classify_open_target(path)) {
    return std::nullopt;
  }
  AppCommand command = command_for(Kind::open, *fm);
  command.target = std::move(path);
  return command;
}

std::optional<AppCommand> open_request(std::string_view text, ProgramEntries entries) {
  const std::string cmd = open_command_text(text, entries);
  const std::string cmd_lower = base::to_lower(cmd);
  if (!is_open_phrase(cmd_lower)) {
    return std::nullopt;
  }
  const AppAccessEntry* program = find_named_program(cmd_lower, entries);
  if (program == nullptr) {
    if (auto command = open_in_file_manager(cmd, entries)) {
      return command;
    }
    const AppAccessEntry* browser = only_allowed_browser(entries);
    if (browser == nullptr) {
      return std::nullopt;
    }
    const auto target = extract_target(cmd);
    if (!(target && target->starts_with("https://")) && !website_for(cmd_lower, *browser)) {
      return std::nullopt;
    }
    program = browser;
  }
  AppCommand command = command_for(Kind::open, *program);
  command.target = extract_target(cmd, program);
  if (!command.target && program->kind == AppKind::browser) {
    command.target = website_for(cmd_lower, *program);
  }
  if (command.target && classify_open_target(*command.target)) {
    command.target.reset();
  }
  return command;
}

}  // namespace

const AppAccessEntry* first_allowed(ProgramEntries entries, AppKind kind) {
  for (const AppAccessEntry& entry : entries) {
    if (entry.kind == kind && entry.status == AppStatus::allowed) {
      return &entry;
    }
  }
  return nullptr;
}

std::optional<InputCommand> parse_input_command(std::string_view text, ProgramEntries entries) {
  const std::string masked = mask_quoted(base::to_lower(text));
  const auto verb = action_verb(masked);
  if (!verb) {
    return std::nullopt;
  }
  InputCommand input{.verb = *verb, .program = find_named_program(masked, entries)};
  switch (*verb) {
    case InputVerb::type:
      input.text = typed_text(text);
      break;
    case InputVerb::keys:
      input.combination = key_combination(masked);
      break;
    case InputVerb::click:
      input.point = click_point(masked);
      break;
  }
  if (!input.has_detail() && input.program == nullptr) {
    return std::nullopt;
  }
  return input;
}

std::optional<AppCommand> parse_app_request(std::string_view text, const CommandContext& context) {
  const std::string masked = mask_quoted(base::to_lower(text));
  if (is_negated(mask_path_words(masked), context.entries)) {
    return std::nullopt;
  }
  if (action_verb(masked)) {
    return input_request(text, context.entries);
  }
  if (auto search = web_search_request(text, masked, context.entries)) {
    return search;
  }
  if (auto file = file_request(text, masked, context)) {
    return file;
  }
  return open_request(text, context.entries);
}

}  // namespace mirevast::app_control
