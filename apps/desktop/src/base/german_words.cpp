#include "base/german_words.hpp"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/unicode_case.hpp"
#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

// Where Debian's packages put the list.
constexpr std::array<std::string_view, 2> kListPlaces = {"/usr/share/hunspell/de_DE",
                                                         "/usr/share/myspell/de_DE"};
// Words whose answers are kept; past this the kept answers start afresh.
constexpr std::size_t kMostKeptWords = 50000;
// The list's affix flags that derive another word rather than inflect one: -in and -innen
// (F, g), -ung (J), -lich (L), -chen (M), -bar (B).
constexpr std::string_view kDerivingFlags = "FgJLMB";
// Longer texts are no word of the list; the library is not asked about them.
constexpr std::size_t kLongestWord = 100;

// The base form of one analysis (" st:Rose fl:N"), unless it comes from a derivation; whether
// it has a stem at all.
bool add_base_form(std::string_view analysis, std::vector<std::string>& forms) {
  std::string_view base;
  bool derived = false;
  for (std::size_t start = 0; start < analysis.size();) {
    const std::size_t end = std::min(analysis.find(' ', start), analysis.size());
    const std::string_view field = analysis.substr(start, end - start);
    if (field.starts_with("st:")) {
      base = field.substr(3);
    } else if (field.starts_with("fl:")) {
      derived = derived || field.substr(3).find_first_of(kDerivingFlags) != std::string_view::npos;
    }
    start = end + 1;
  }
  if (!base.empty() && !derived && std::ranges::find(forms, base) == forms.end()) {
    forms.emplace_back(base);
  }
  return !base.empty();
}

// The list and the answers given; one caller at a time, since the library is not made for
// several threads at once.
class GermanWords {
 public:
  static GermanWords& instance() {
    static GermanWords words;
    return words;
  }

  bool available() const { return list_ != nullptr; }

  GermanWord facts(std::string_view word) {
    const std::lock_guard lock(mutex_);
    if (const auto kept = kept_.find(std::string(word)); kept != kept_.end()) {
      return kept->second;
    }
    GermanWord found = ask(word);
    if (kept_.size() >= kMostKeptWords) {
      kept_.clear();
    }
    kept_.emplace(std::string(word), found);
    return found;
  }

 private:
  GermanWords() {
    for (std::string_view place : kListPlaces) {
      const std::string affixes = std::string(place) + ".aff";
      const std::string words = std::string(place) + ".dic";
      std::error_code error;
      if (std::filesystem::exists(affixes, error) && std::filesystem::exists(words, error)) {
        list_ = std::make_unique<Hunspell>(affixes.c_str(), words.c_str());
        return;
      }
    }
  }

  // The word as written and with a capital first letter.
  static std::array<std::string, 2> spellings(std::string_view word) {
    const std::size_t first = next_char_boundary(word, 0);
    return {std::string(word), to_upper(word.substr(0, first)) + std::string(word.substr(first))};
  }

  GermanWord ask(std::string_view word) {
    GermanWord found;
    if (list_ == nullptr || word.empty() || word.size() > kLongestWord) {
      return found;
    }
    const auto written = spellings(word);
    const bool lower = list_->spell(written[0]);
    const bool capital = list_->spell(written[1]);
    found.known = lower || capital;
    found.noun_only = !lower && capital;
    for (const std::string& spelling : written) {
      for (const std::string& analysis : list_->analyze(spelling)) {
        found.stemmed = add_base_form(analysis, found.base_forms) || found.stemmed;
      }
    }
    return found;
  }

  std::unique_ptr<Hunspell> list_;
  std::mutex mutex_;
  std::unordered_map<std::string, GermanWord> kept_;
};

}  // namespace

bool german_words_available() {
  return GermanWords::instance().available();
}

bool is_german_word(std::string_view word) {
  return GermanWords::instance().facts(word).known;
}

GermanWord german_word(std::string_view word) {
  return GermanWords::instance().facts(word);
}

bool has_noun_reading(const GermanWord& word) {
  return std::ranges::any_of(word.base_forms, [](std::string_view base) {
    const std::string_view first = base.substr(0, next_char_boundary(base, 0));
    return to_lower(first) != first;
  });
}

}  // namespace mirevast::base
