#include "domains/app_control/intent/message_split.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "domains/app_control/intent/negation.hpp"
#include "domains/app_control/intent/text_forms.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSplitQuotes = {{
    {"\"", "\""},
    {"\u00BB", "\u00AB"},
    {"\u201C", "\u201D"},
    {"\u201E", "\u201C"},
}};

constexpr std::array<std::string_view, 2> kCompoundSeparators = {" und ", " and "};

constexpr std::string_view kDefaultFileManagerName = "Datei-Explorer";

struct Span {
  std::size_t begin;
  std::size_t end;
};

std::vector<Span> quote_spans(std::string_view text) {
  std::vector<Span> spans;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto* pair = std::ranges::find_if(
        kSplitQuotes, [&](const auto& p) { return text.substr(pos).starts_with(p.first); });
    if (pair == kSplitQuotes.end()) {
      pos = base::next_char_boundary(text, pos);
      continue;
    }
    const std::size_t close = text.find(pair->second, pos + pair->first.size());
    const std::size_t end =
        close == std::string_view::npos ? text.size() : close + pair->second.size();
    spans.push_back({pos, end});
    pos = end;
  }
  return spans;
}

bool inside(const std::vector<Span>& spans, std::size_t pos) {
  return std::ranges::any_of(spans,
                             [&](const Span& span) { return pos >= span.begin && pos < span.end; });
}

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// "bei 200, 150" keeps its comma.
bool between_digits(std::string_view text, std::size_t pos) {
  const std::string_view before = base::trim_white_space_end(text.substr(0, pos));
  const std::string_view after = base::trim_white_space(text.substr(pos + 1));
  return !before.empty() && is_ascii_digit(before.back()) && !after.empty() &&
         is_ascii_digit(after.front());
}

std::string normalised(std::string_view text) {
  return mask_path_words(mask_quoted(base::to_lower(text)));
}

// "lieber nicht" after a comma takes back the clause before it, not a clause of its own.
bool takes_back_previous(std::string_view clause, ProgramEntries entries) {
  return is_negated(normalised(clause), entries) && named_targets(clause, entries).empty() &&
         !extract_file_path(clause);
}

std::vector<Span> clause_spans(std::string_view message, ProgramEntries entries) {
  const auto quotes = quote_spans(message);
  std::vector<Span> clauses;
  std::size_t start = 0;
  const auto close_clause = [&](std::size_t end) {
    const std::string_view piece = message.substr(start, end - start);
    const std::string_view trimmed = base::trim_white_space(piece);
    if (!trimmed.empty()) {
      const std::size_t begin = start + static_cast<std::size_t>(trimmed.data() - piece.data());
      if (!clauses.empty() && takes_back_previous(trimmed, entries)) {
        clauses.back().end = begin + trimmed.size();
      } else {
        clauses.push_back({begin, begin + trimmed.size()});
      }
    }
  };
  for (std::size_t pos = 0; pos < message.size(); ++pos) {
    if ((message[pos] == ',' || message[pos] == ';') && !inside(quotes, pos) &&
        !between_digits(message, pos)) {
      close_clause(pos);
      start = pos + 1;
    }
  }
  close_clause(message.size());
  return clauses;
}

std::optional<std::size_t> separator_outside_quotes(std::string_view clause,
                                                    std::string_view separator) {
  const auto quotes = quote_spans(clause);
  for (std::size_t from = 0; from < clause.size();) {
    const auto found = find_ignore_case(clause.substr(from), separator);
    if (!found) {
      return std::nullopt;
    }
    if (!inside(quotes, from + *found)) {
      return from + *found;
    }
    from += *found + 1;
  }
  return std::nullopt;
}

// The clause, or its two halves when both are commands ("öffne chrome und firefox" as two
// openings).
std::vector<std::string> split_compound(std::string_view clause, const CommandContext& context) {
  for (const std::string_view separator : kCompoundSeparators) {
    const auto at = separator_outside_quotes(clause, separator);
    if (!at) {
      continue;
    }
    const std::string left(base::trim_white_space(clause.substr(0, *at)));
    const std::string right(base::trim_white_space(clause.substr(*at + separator.size())));
    if (left.empty() || right.empty()) {
      continue;
    }
    const auto left_command = parse_app_request(left, context);
    if (!left_command) {
      break;
    }
    if (parse_app_request(right, context)) {
      return {left, right};
    }
    if (left_command->kind == AppCommand::Kind::open) {
      std::string opened = "öffne " + right;
      if (parse_app_request(opened, context)) {
        return {left, std::move(opened)};
      }
    }
    break;
  }
  return {std::string(clause)};
}

CommandRefusal refusal(CommandRefusal::Kind kind, std::vector<std::string> names = {}) {
  return CommandRefusal{.kind = kind, .names = std::move(names)};
}

const AppAccessEntry* first_of_kind(ProgramEntries entries, AppKind kind) {
  for (const AppAccessEntry& entry : entries) {
    if (entry.kind == kind) {
      return &entry;
    }
  }
  return nullptr;
}

// Step 1 without an input verb: a file command whose file manager lacks the capability.
std::optional<CommandRefusal> file_refusal(std::string_view text, std::string_view norm,
                                           ProgramEntries entries) {
  const auto verb = file_verb_in(norm);
  if (!verb || !extract_file_path(cut_before_content(text)) || is_negated(norm, {})) {
    return std::nullopt;
  }
  const AppAccessEntry* allowed = first_allowed(entries, AppKind::file_manager);
  if (allowed != nullptr && has_capability(allowed->capabilities, file_verb_capability(*verb))) {
    return std::nullopt;
  }
  const AppAccessEntry* any = first_of_kind(entries, AppKind::file_manager);
  CommandRefusal missing =
      refusal(CommandRefusal::Kind::file_capability_missing,
              {any != nullptr ? any->display_name : std::string(kDefaultFileManagerName)});
  missing.file_verb = *verb;
  return missing;
}

std::optional<CommandRefusal> browser_refusal(ProgramEntries entries) {
  std::vector<std::string> released;
  for (const AppAccessEntry& entry : entries) {
    if (entry.kind == AppKind::browser && entry.status == AppStatus::allowed && entry.installed) {
      released.push_back(entry.display_name);
    }
  }
  if (released.size() >= 2) {
    return refusal(CommandRefusal::Kind::which_browser, std::move(released));
  }
  if (released.size() == 1) {
    return std::nullopt;
  }
  for (const AppAccessEntry& entry : entries) {
    if (entry.kind == AppKind::browser && entry.installed) {
      return refusal(CommandRefusal::Kind::program_not_released, {entry.display_name});
    }
  }
  return std::nullopt;
}

std::optional<CommandRefusal> open_refusal(std::string_view lower, ProgramEntries entries) {
  if (!is_open_phrase(lower)) {
    return std::nullopt;
  }
  if (contains(lower, "browser")) {
    return browser_refusal(entries);
  }
  const AppAccessEntry* program = find_named_program(lower, entries);
  if (program == nullptr) {
    return std::nullopt;
  }
  if (!program->installed) {
    return refusal(CommandRefusal::Kind::program_not_installed, {program->display_name});
  }
  if (program->status == AppStatus::allowed &&
      has_capability(program->capabilities, AppCapability::launch)) {
    return std::nullopt;
  }
  return refusal(CommandRefusal::Kind::program_not_released, {program->display_name});
}

std::optional<CommandRefusal> input_refusal(std::string_view text, std::string_view masked,
                                            ProgramEntries entries) {
  if (is_negated(mask_path_words(masked), {})) {
    return std::nullopt;
  }
  const auto input = parse_input_command(text, entries);
  if (!input) {
    return std::nullopt;
  }
  const auto with_program = [&](CommandRefusal::Kind kind) {
    CommandRefusal refused = refusal(kind, {input->program->display_name});
    refused.verb = input->verb;
    return refused;
  };
  if (input->program == nullptr) {
    CommandRefusal refused = refusal(CommandRefusal::Kind::which_program);
    refused.verb = input->verb;
    return refused;
  }
  const AppCapability capability = verb_capability(input->verb);
  const AppAccessEntry& program = *input->program;
  if (!has_capability(program.supported, capability)) {
    return with_program(CommandRefusal::Kind::input_unsupported);
  }
  if (!program.installed) {
    CommandRefusal refused =
        refusal(CommandRefusal::Kind::program_not_installed, {program.display_name});
    return refused;
  }
  if (program.status != AppStatus::allowed || !has_capability(program.capabilities, capability)) {
    return with_program(CommandRefusal::Kind::input_not_released);
  }
  if (!input->has_detail()) {
    return with_program(CommandRefusal::Kind::input_detail_missing);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> parse_app_requests(std::string_view message,
                                            const CommandContext& context) {
  const auto spans = clause_spans(message, context.entries);
  if (spans.empty()) {
    return {std::string(base::trim_white_space(message))};
  }
  std::vector<std::string> texts;
  for (const Span& span : spans) {
    for (std::string& part :
         split_compound(message.substr(span.begin, span.end - span.begin), context)) {
      texts.push_back(std::move(part));
    }
  }
  return texts;
}

std::optional<CancelledCommand> detect_cancelled_request(std::string_view text,
                                                         ProgramEntries entries) {
  const std::string norm = normalised(text);
  if (!is_negated(norm, entries)) {
    return std::nullopt;
  }
  if (const auto verb = action_verb(norm); verb && find_named_program(norm, entries)) {
    return CancelledCommand{.kind = CancelledCommand::Kind::input, .verb = *verb};
  }
  if (const auto verb = file_verb_in(norm)) {
    if (auto path = extract_file_path(cut_before_content(text))) {
      return CancelledCommand{
          .kind = CancelledCommand::Kind::file, .path = std::move(*path), .file_verb = *verb};
    }
  }
  if (is_open_phrase(norm) && (find_named_program(norm, entries) || extract_target(text))) {
    return CancelledCommand{.kind = CancelledCommand::Kind::open};
  }
  return std::nullopt;
}

std::optional<CommandRefusal> detect_ungranted_request(std::string_view text,
                                                       ProgramEntries entries) {
  const std::string lower = base::to_lower(text);
  const std::string masked = mask_quoted(lower);
  if (action_verb(masked)) {
    return input_refusal(text, masked, entries);
  }
  if (auto refused = file_refusal(text, mask_path_words(masked), entries)) {
    return refused;
  }
  return open_refusal(lower, entries);
}

bool is_open_app_phrase(std::string_view text) {
  const std::string masked = mask_quoted(base::to_lower(text));
  return !is_negated(masked, {}) && is_open_phrase(masked);
}

}  // namespace mirevast::app_control
