#include "domains/app_control/intent/targets.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"
#include "domains/app_control/intent/text_forms.hpp"

namespace mirevast::app_control {

namespace {

struct FixedAliases {
  std::string_view key;
  std::vector<std::string_view> aliases;
};

const std::vector<FixedAliases> kProgramAliases = {
    {"vscode", {"vs code", "vscode", "visual studio code", "code editor"}},
    {"file_manager",
     {"explorer", "datei-explorer", "dateiexplorer", "dateimanager", "datei-manager",
      "windows explorer", "file manager"}},
    {"browser.firefox", {"firefox", "mozilla"}},
    {"browser.chrome", {"chrome", "google chrome"}},
    {"browser.edge", {"edge", "microsoft edge"}},
    {"browser.brave", {"brave"}},
    {"browser.opera", {"opera"}},
    {"tradingview", {"tradingview", "trading view", "trading-view"}},
    {"plomvek_journal", {"plomvek journal", "plomvek-journal", "plomvekjournal", "plomvek"}},
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kKnownWebsites = {{
    {"youtube", "https://www.youtube.com/"},
    {"google", "https://www.google.com/"},
    {"gmail", "https://mail.google.com/mail/u/0/#inbox"},
    {"github", "https://github.com/"},
    {"wikipedia", "https://de.wikipedia.org/"},
    {"amazon", "https://www.amazon.de/"},
    {"ebay", "https://www.ebay.de/"},
    {"paypal", "https://www.paypal.com/"},
    {"netflix", "https://www.netflix.com/"},
    {"spotify", "https://open.spotify.com/"},
    {"instagram", "https://www.instagram.com/"},
    {"facebook", "https://www.facebook.com/"},
    {"linkedin", "https://www.linkedin.com/"},
    {"reddit", "https://www.reddit.com/"},
    {"tiktok", "https://www.tiktok.com/"},
    {"twitch", "https://www.twitch.tv/"},
    {"chatgpt", "https://chatgpt.com/"},
    {"tagesschau", "https://www.tagesschau.de/"},
    {"shopify", "https://admin.shopify.com/"},
    {"tradingview", "https://www.tradingview.com/"},
}};

constexpr std::array<std::string_view, 5> kTargetSeparators = {" in ", " im ", " mit ", " with ",
                                                               " unter "};

constexpr std::array<std::string_view, 6> kContentMarkers = {
    "mit dem inhalt",   "mit inhalt",        "inhalt:",
    "und schreib rein", "und schreibe rein", "with the content"};

constexpr std::array<std::string_view, 4> kQuotationMarks = {"\"", "\u201C", "\u201D", "\u201E"};

// Shorter names than this match too much to name a program.
constexpr std::size_t kShortestAlias = 3;

struct Mention {
  std::size_t position;
  std::string target;
};

bool starts_with_ignore_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && find_ignore_case(text.substr(0, prefix.size()), prefix);
}

std::optional<std::string> web_address_in(std::string_view text) {
  for (const std::string_view raw : whitespace_words(text)) {
    const std::string_view word = strip_chars(raw, "!\"'();?");
    if (starts_with_ignore_case(word, "http://") || starts_with_ignore_case(word, "https://")) {
      return std::string(strip_trailing_chars(word, ".,"));
    }
    if (starts_with_ignore_case(word, "www.")) {
      return "https://" + std::string(strip_trailing_chars(word, ".,"));
    }
  }
  return std::nullopt;
}

bool starts_path(std::string_view text, std::size_t pos) {
  return text[pos] == '/' || text.substr(pos).starts_with("~/");
}

std::optional<std::size_t> path_start(std::string_view text) {
  if (starts_path(text, 0)) {
    return 0;
  }
  for (std::size_t pos = 1; pos < text.size(); ++pos) {
    if ((text[pos - 1] == ' ' || text[pos - 1] == '"') && starts_path(text, pos)) {
      return pos;
    }
  }
  return std::nullopt;
}

// The path ends before " im explorer" and the like when what follows names the program.
std::string_view cut_before_program(std::string_view path, const AppAccessEntry& program) {
  const auto aliases = program_aliases(program);
  for (const std::string_view separator : kTargetSeparators) {
    std::optional<std::size_t> last;
    for (std::size_t from = 0; from < path.size();) {
      const auto found = find_ignore_case(path.substr(from), separator);
      if (!found) {
        break;
      }
      last = from + *found;
      from = *last + 1;
    }
    if (!last) {
      continue;
    }
    const std::string_view after = path.substr(*last + separator.size());
    if (std::ranges::any_of(aliases, [&](const std::string& alias) {
          return find_ignore_case(after, alias).has_value();
        })) {
      return path.substr(0, *last);
    }
  }
  return path;
}

std::optional<std::string> path_in(std::string_view text, const AppAccessEntry* program) {
  const auto start = path_start(text);
  if (!start) {
    return std::nullopt;
  }
  std::string_view path = base::trim_white_space(text.substr(*start));
  if (program != nullptr) {
    path = cut_before_program(path, *program);
  }
  path = base::trim_white_space(strip_trailing_chars(base::trim_white_space(path), ",.!?"));
  std::string cut = cut_at_file_name(path);
  if (!base::has_word_character(cut)) {
    return std::nullopt;  // "/" or "~/" alone names no place to open
  }
  return cut;
}

std::optional<std::string> quoted_text(std::string_view text) {
  constexpr std::array<std::string_view, 3> kOpening = {"\"", "\u201C", "\u201E"};
  constexpr std::array<std::string_view, 3> kClosing = {"\"", "\u201C", "\u201D"};
  std::size_t open = std::string_view::npos;
  std::size_t open_size = 0;
  for (const std::string_view mark : kOpening) {
    const std::size_t at = text.find(mark);
    if (at < open) {
      open = at;
      open_size = mark.size();
    }
  }
  if (open == std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t inner = open + open_size;
  std::size_t close = std::string_view::npos;
  for (const std::string_view mark : kClosing) {
    close = std::min(close, text.find(mark, inner));
  }
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view between = base::trim_white_space(text.substr(inner, close - inner));
  if (between.empty()) {
    return std::nullopt;
  }
  return std::string(between);
}

bool is_http_address(std::string_view target) {
  return target.starts_with("http://") || target.starts_with("https://");
}

// The longest of the entry's names found in the text, at its first place.
std::optional<std::pair<std::size_t, std::size_t>> longest_mention(std::string_view text,
                                                                   const AppAccessEntry& entry) {
  std::optional<std::pair<std::size_t, std::size_t>> best;
  for (const std::string& alias : program_aliases(entry)) {
    if (alias.size() < kShortestAlias || (best && alias.size() <= best->second)) {
      continue;
    }
    if (const auto at = find_whole_words(text, alias, true)) {
      best = std::pair{*at, alias.size()};
    }
  }
  return best;
}

}  // namespace

std::vector<std::string> program_aliases(const AppAccessEntry& entry) {
  std::vector<std::string> aliases;
  for (const FixedAliases& fixed : kProgramAliases) {
    if (fixed.key == entry.app_key) {
      aliases.assign(fixed.aliases.begin(), fixed.aliases.end());
    }
  }
  aliases.push_back(base::to_lower(entry.display_name));
  return aliases;
}

const AppAccessEntry* find_named_program(std::string_view lower_text, ProgramEntries entries) {
  const AppAccessEntry* best = nullptr;
  std::size_t best_length = 0;
  for (const AppAccessEntry& entry : entries) {
    for (const std::string& alias : program_aliases(entry)) {
      if (alias.size() >= kShortestAlias && alias.size() > best_length &&
          find_whole_words(lower_text, alias, false)) {
        best = &entry;
        best_length = alias.size();
      }
    }
  }
  if (best != nullptr || !contains(lower_text, "browser")) {
    return best;
  }
  return only_allowed_browser(entries);
}

const AppAccessEntry* only_allowed_browser(ProgramEntries entries) {
  const AppAccessEntry* only = nullptr;
  for (const AppAccessEntry& entry : entries) {
    if (entry.kind == AppKind::browser && entry.status == AppStatus::allowed) {
      if (only != nullptr) {
        return nullptr;
      }
      only = &entry;
    }
  }
  return only;
}

std::optional<std::string> website_for(std::string_view lower_text, const AppAccessEntry& browser) {
  std::vector<std::string> browser_words;
  for (const std::string& alias : program_aliases(browser)) {
    for (const std::string_view run : base::word_pieces(alias)) {
      browser_words.emplace_back(run);
    }
  }
  for (const auto& [word, address] : kKnownWebsites) {
    if (has_word(lower_text, word) &&
        std::ranges::find(browser_words, word) == browser_words.end()) {
      return std::string(address);
    }
  }
  return std::nullopt;
}

std::vector<std::string> named_targets(std::string_view text, ProgramEntries entries) {
  std::vector<Mention> mentions;
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const AppAccessEntry& entry : entries) {
    if (const auto mention = longest_mention(text, entry)) {
      mentions.push_back({mention->first, entry.app_key});
      spans.push_back(*mention);
    }
  }
  const std::string lower = base::to_lower(text);
  for (const auto& [word, address] : kKnownWebsites) {
    const auto at = has_word(lower, word) ? find_ignore_case(text, word) : std::nullopt;
    if (!at || std::ranges::any_of(spans, [&](const auto& span) {
          return *at >= span.first && *at < span.first + span.second;
        })) {
      continue;
    }
    mentions.push_back({*at, std::string(address)});
  }
  if (auto address = extract_target(text); address && address->starts_with("https://")) {
    std::size_t at = text.find("http");
    if (at == std::string_view::npos) {
      at = text.find("www.");
    }
    mentions.push_back({at == std::string_view::npos ? 0 : at, std::move(*address)});
  }
  std::ranges::stable_sort(mentions, {}, &Mention::position);
  std::vector<std::string> targets;
  for (Mention& mention : mentions) {
    if (std::ranges::find(targets, mention.target) == targets.end()) {
      targets.push_back(std::move(mention.target));
    }
  }
  return targets;
}

std::optional<std::string> extract_target(std::string_view text, const AppAccessEntry* program) {
  if (auto address = web_address_in(text)) {
    return address;
  }
  return path_in(text, program);
}

std::optional<std::string> extract_file_path(std::string_view text) {
  if (auto quoted = quoted_text(text)) {
    return quoted;
  }
  if (const auto target = extract_target(text); target && !is_http_address(*target)) {
    return cut_at_file_name(*target);
  }
  for (const std::string_view raw : whitespace_words(text)) {
    const std::string_view word = strip_chars(raw, "!\"(),:;?");
    if (looks_like_file_name(word)) {
      return std::string(word);
    }
  }
  return std::nullopt;
}

std::string cut_at_file_name(std::string_view path) {
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find(' ', start), path.size());
    const std::string_view piece = strip_trailing_chars(path.substr(start, end - start), "!,.;?:");
    if (looks_like_file_name(piece)) {
      return std::string(path.substr(0, start + piece.size()));
    }
    start = end + 1;
  }
  return std::string(base::trim_white_space(path));
}

std::string_view cut_before_content(std::string_view text) {
  std::size_t cut = text.size();
  for (const std::string_view marker : kContentMarkers) {
    if (const auto at = find_ignore_case(text, marker)) {
      cut = std::min(cut, *at);
    }
  }
  return text.substr(0, cut);
}

std::string content_after_marker(std::string_view text) {
  for (const std::string_view marker : kContentMarkers) {
    const auto at = find_ignore_case(text, marker);
    if (!at) {
      continue;
    }
    std::string_view rest = base::trim_white_space(text.substr(*at + marker.size()));
    rest = base::trim_white_space(rest.substr(std::min(rest.find_first_not_of(":-"), rest.size())));
    rest = strip_marks(rest, kQuotationMarks);
    if (!rest.empty()) {
      return std::string(rest);
    }
  }
  return {};
}

std::string_view strip_marks(std::string_view text, std::span<const std::string_view> marks) {
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const std::string_view mark : marks) {
      if (text.starts_with(mark)) {
        text.remove_prefix(mark.size());
        stripped = true;
      }
      if (!text.empty() && text.ends_with(mark)) {
        text.remove_suffix(mark.size());
        stripped = true;
      }
    }
  }
  return text;
}

std::span<const std::string_view> quotation_marks() {
  return kQuotationMarks;
}

}  // namespace mirevast::app_control
