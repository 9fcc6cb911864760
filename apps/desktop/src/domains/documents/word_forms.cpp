/*
 * Collects the forms of one search term from the index. term_forms turns away terms with digits
 * and terms that are not a single token, then hands the token to a FormGatherer made for that one
 * call. Its gather runs the look-ups, judge classifies each row found, keep_best sorts and caps
 * the result, and add_hyphenated looks for two-word readings. Any failing look-up ends the whole
 * call with its error.
 */
#include "domains/documents/word_forms.hpp"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/german_forms.hpp"
#include "base/german_words.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "db/search_words.hpp"
#include "logging/logging.hpp"

namespace mirevast::documents {

namespace {

// A word typed solid is looked for as two hyphenated ones from this many letters on.
constexpr std::size_t kLeastSolidCompound = 6;
// Hyphenated readings kept per term.
constexpr std::size_t kMostPhrases = 2;
// The parts of a hyphenated reading have at least this many letters.
constexpr std::size_t kLeastHyphenatedPart = 3;

// Gathers the forms of one term, each token once, up to the most kept.
class FormGatherer {
 public:
  FormGatherer(std::string token, db::FormLookup& lookup, std::string_view scope,
               const std::vector<std::string>& question_terms)
      : typed_(token),
        token_(std::move(token)),
        lookup_(lookup),
        scope_(scope),
        question_terms_(question_terms) {}

  // Called once per object, since it moves forms_ out at the end. Without compounds, both the
  // look-ups by part and the hyphenated readings are left out.
  std::expected<TermForms, db::DbError> gather(bool compounds) {
    MIREVAST_TRY(judge(lookup_.of_spelling(scope_, typed_.spelling())));
    for (const std::string& stem : typed_.stems()) {
      MIREVAST_TRY(judge(lookup_.of_stem(scope_, stem)));
    }
    MIREVAST_TRY(judge(lookup_.among(scope_, typed_.verb_forms())));
    if (compounds) {
      for (const std::string& key : typed_.part_keys()) {
        MIREVAST_TRY(judge(lookup_.holding(scope_, key)));
      }
    }
    keep_best(compounds);
    if (compounds && base::utf8_length(token_) >= kLeastSolidCompound) {
      MIREVAST_TRY(add_hyphenated());
    }
    return std::move(forms_);
  }

 private:
  struct Judged {
    db::FormRow row;
    base::WordForm form = base::WordForm::other;
  };

  std::expected<void, db::DbError> judge(
      std::expected<std::vector<db::FormRow>, db::DbError> rows) {
    if (!rows) {
      return std::unexpected(rows.error());
    }
    for (db::FormRow& row : *rows) {
      // The look-ups overlap, so a token found by spelling may come back by stem; only its first
      // appearance is judged and counted.
      if (row.token == token_ || seen(row.token)) {
        continue;
      }
      // Set before the word is judged, so a word that is then rejected still counts as a possible
      // form.
      forms_.maybe_held = true;
      base::WordForm form = base::word_form(typed_, row.token, known_);
      // is_known can only answer true or false to word_form, so it leaves a failed look-up in
      // known_error_; the form judged with that answer is discarded here.
      if (known_error_) {
        return std::unexpected(*known_error_);
      }
      judged_.push_back({std::move(row), form});
    }
    return {};
  }

  bool seen(std::string_view token) const {
    return std::ranges::any_of(judged_, [&](const Judged& j) { return j.row.token == token; });
  }

  // Spellings and inflected forms first, then compounds, each the commonest first; words alike
  // but for an umlaut apart.
  void keep_best(bool compounds) {
    std::ranges::stable_sort(judged_, [](const Judged& a, const Judged& b) {
      // Relies on the order of the base::WordForm enumerators: what ranks above part counts as a
      // whole-word form, and what ranks below it is rejected in the loop further down.
      const bool a_whole = a.form > base::WordForm::part;
      const bool b_whole = b.form > base::WordForm::part;
      if (a_whole != b_whole) {
        return a_whole;
      }
      return a.row.passages > b.row.passages;
    });
    for (const Judged& judged : judged_) {
      if (judged.form == base::WordForm::umlaut_apart) {
        forms_.others.push_back(judged.row.token);
        forms_.other_passages += judged.row.passages;
        continue;
      }
      // Skips instead of leaving the loop when the list is full, because umlaut_apart words
      // further down must still reach others. Rows of skipped words are not added to passages.
      if (judged.form < base::WordForm::part ||
          (judged.form == base::WordForm::part && !compounds) ||
          forms_.tokens.size() == kMostTermForms) {
        continue;
      }
      forms_.tokens.push_back(judged.row.token);
      forms_.passages += judged.row.passages;
    }
  }

  // A word of the documents or of the question, for a compound's other parts; asked once.
  bool is_known(std::string_view part) {
    if (std::ranges::find(question_terms_, part) != question_terms_.end()) {
      return true;
    }
    const std::string key(part);
    if (const auto kept = held_.find(key); kept != held_.end()) {
      return kept->second;
    }
    // Only successful answers are kept in held_; a failure is stored as an error, never as "not
    // known".
    auto held = lookup_.holds(scope_, part);
    if (!held) {
      known_error_ = held.error();
      return false;
    }
    held_.emplace(key, *held);
    return *held;
  }

  // A word typed solid that the documents write only as two ("crontabdatei", "crontab-Datei").
  std::expected<void, db::DbError> add_hyphenated() {
    // When the index has the term itself as a token, no hyphenated reading is sought.
    MIREVAST_TRY(const bool solid, lookup_.holds(scope_, token_));
    if (solid) {
      return {};
    }
    const std::string_view token(token_);
    // Tries the splits from left to right at whole characters, so an umlaut is never cut in two.
    // For "crontabdatei" the first split long enough is "cro" and "ntabdatei"; "crontab" and
    // "datei" is kept if the index holds both. The loop ends once kMostPhrases readings are found.
    for (std::size_t split = base::next_char_boundary(token, 0);
         split < token.size() && forms_.phrases.size() < kMostPhrases;
         split = base::next_char_boundary(token, split)) {
      const std::string_view first = token.substr(0, split);
      const std::string_view second = token.substr(split);
      if (base::utf8_length(first) < kLeastHyphenatedPart ||
          base::utf8_length(second) < kLeastHyphenatedPart) {
        continue;
      }
      MIREVAST_TRY(const bool first_held, lookup_.holds(scope_, first));
      if (!first_held) {
        continue;
      }
      MIREVAST_TRY(const bool second_held, lookup_.holds(scope_, second));
      if (second_held) {
        forms_.phrases.push_back(std::string(first) + " " + std::string(second));
      }
    }
    return {};
  }

  // Must stay declared before token_: the constructor copies the token into typed_ and then moves
  // it into token_, and members initialise in declaration order.
  base::TypedWord typed_;
  std::string token_;
  db::FormLookup& lookup_;
  // The scope, the question terms and the lookup are borrowed and must outlive the gatherer.
  std::string_view scope_;
  const std::vector<std::string>& question_terms_;
  std::unordered_map<std::string, bool> held_;
  std::optional<db::DbError> known_error_;
  // Captures this, so a copied or moved gatherer would still call into the old object.
  base::KnownWord known_ = [this](std::string_view part) { return is_known(part); };
  std::vector<Judged> judged_;
  TermForms forms_;
};

}  // namespace

std::expected<TermForms, db::DbError> term_forms(sqlite3* db, db::FormLookup& lookup,
                                                 std::string_view scope, std::string_view term,
                                                 const std::vector<std::string>& question_terms) {
  if (base::count_word_characters(term).numbers > 0) {
    return TermForms{};
  }
  MIREVAST_TRY(auto token, db::single_search_token(db, term));
  if (!token) {
    return TermForms{};
  }
  // The warning is logged at most once per process, even when several threads search at the same
  // time.
  static std::once_flag told;
  std::call_once(told, [] {
    if (!base::german_words_available()) {
      logging::warn("mirevast::documents",
                    "German word list not found; compound parts and stems are judged by the "
                    "documents' own words only");
    }
  });
  FormGatherer gatherer(std::move(*token), lookup, scope, question_terms);
  // A term for which carries_meaning is false still gets its spellings and inflected forms, but no
  // compounds.
  return gatherer.gather(base::carries_meaning(term));
}

}  // namespace mirevast::documents
