// Passage search on real German text that nobody here wrote: 41 manual pages of Debian's German
// translations (german_corpus/, see its README), cut into passages as an import cuts them, and
// questions whose right word forms were written down from German grammar (queries.tsv). The
// search must rank a relevant passage first for nearly every question that has one, must never
// say a word is absent that occurs in some form, and must bring fewer unrelated passages than
// Xapian's German stemmer does on the same passages and words.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/german_forms.hpp"
#include "base/german_stem.hpp"
#include "base/json.hpp"
#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "db/search_words.hpp"
#include "domains/documents/archive_rows.hpp"
#include "domains/documents/passage_search.hpp"
#include "domains/documents/query_terms.hpp"
#include "domains/documents/text_passages.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::documents {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(MIREVAST_TEST_SOURCE_DIR) / "domains/documents/german_corpus";
// As many passages as the chat turn asks for.
constexpr std::int64_t kHitsPerQuestion = 4;
// Questions with a relevant passage whose first hit must be one.
constexpr double kLeastRelevantFirst = 0.93;

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lower-case words of a text; words joined by hyphens also as one word with "-", every
// run of them ("shadow-passwort" in "Shadow-Passwort-Werkzeugsammlung").
std::set<std::string> words_of(std::string_view text) {
  const std::string lowered = base::to_lower(text);
  std::set<std::string> words;
  std::vector<std::string> parts;
  std::string part;
  auto close_part = [&] {
    if (!part.empty()) {
      words.insert(part);
      parts.push_back(std::move(part));
      part.clear();
    }
  };
  auto close_run = [&] {
    close_part();
    for (std::size_t first = 0; first < parts.size(); ++first) {
      std::string joined = parts[first];
      for (std::size_t last = first + 1; last < parts.size(); ++last) {
        joined += "-" + parts[last];
        words.insert(joined);
      }
    }
    parts.clear();
  };
  for (std::size_t pos = 0; pos < lowered.size();) {
    const std::size_t next = base::next_char_boundary(lowered, pos);
    const std::string_view character = std::string_view(lowered).substr(pos, next - pos);
    if (base::word_character_at(lowered, pos)) {
      part += character;
    } else if ((character == "-" || character == "\u2010") && !part.empty()) {
      close_part();
    } else {
      close_run();
    }
    pos = next;
  }
  close_run();
  return words;
}

// One word of a question with its right forms.
struct RightForms {
  std::string term;
  std::vector<std::string> forms;

  bool matches(const std::string& word) const {
    bool right = false;
    for (const std::string& form : forms) {
      if (form.starts_with('!')) {
        if (word == form.substr(1)) {
          return false;
        }
      } else if (form.starts_with('*')) {
        right = right || word.ends_with(form.substr(1));
      } else if (form.ends_with('*')) {
        right = right || word.starts_with(form.substr(0, form.size() - 1));
      } else {
        right = right || word == form;
      }
    }
    return right;
  }

  bool held_by(const std::set<std::string>& words) const {
    return std::ranges::any_of(words, [&](const std::string& word) { return matches(word); });
  }
};

struct Question {
  std::string text;
  std::vector<RightForms> words;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::stringstream stream(text);
  for (std::string piece; std::getline(stream, piece, separator);) {
    if (!piece.empty()) {
      pieces.push_back(piece);
    }
  }
  return pieces;
}

std::vector<Question> questions() {
  std::vector<Question> read;
  for (const std::string& line : split(file_text(kCorpus / "queries.tsv"), '\n')) {
    if (line.starts_with('#')) {
      continue;
    }
    const auto columns = split(line, '\t');
    Question question{columns.at(0), {}};
    for (const std::string& word : split(columns.at(1), ';')) {
      const std::size_t equals = word.find('=');
      question.words.push_back({word.substr(0, equals), split(word.substr(equals + 1), ' ')});
    }
    read.push_back(std::move(question));
  }
  return read;
}

struct CorpusPassage {
  std::string id;  // file and ordinal
  std::string text;
  std::string context;
  std::set<std::string> words;
};

std::string passage_id(std::string_view source, std::int64_t ordinal) {
  return fmt::format("{}#{}", source, ordinal);
}

// The texts as an import leaves them, in one account, with the word counts current.
class Corpus {
 public:
  Corpus() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kCorpus / "texts")) {
      files.push_back(entry.path());
    }
    std::ranges::sort(files);
    for (const fs::path& file : files) {
      const std::string name = file.filename().string();
      const std::string source = file.stem().string();
      archive_rows::add_source(live, {.id = source, .name = name});
      // One transaction for the passages of a text.
      std::string rows = "BEGIN;";
      for (const ExtractedPassage& passage : passages_from_text(file_text(file))) {
        rows += fmt::format(
            "INSERT INTO source_passages (source_id, ordinal, heading, text) VALUES ({}, {}, {}, "
            "{});",
            archive_rows::sql_value(source), passage.ordinal,
            archive_rows::sql_value(
                passage.heading ? std::optional<std::string_view>(*passage.heading) : std::nullopt),
            archive_rows::sql_value(passage.text));
        const std::string context = name + " " + passage.heading.value_or("");
        passages.emplace(passage_id(source, passage.ordinal),
                         CorpusPassage{passage_id(source, passage.ordinal), passage.text, context,
                                       words_of(passage.text + " " + context)});
      }
      live.exec(rows + "COMMIT;");
    }
    auto connection = live.pool().acquire();
    EXPECT_TRUE(connection && db::count_due_search_words(connection->get()));
  }

  // Whether a word of the texts holds the word's stem, its marks of letters left aside.
  bool holds_stem_of(std::string_view word) const {
    const std::string stem = base::without_diacritics(base::german_stem(word));
    return std::ranges::any_of(passages, [&](const auto& entry) {
      return std::ranges::any_of(entry.second.words, [&](const std::string& held) {
        return base::without_diacritics(held).contains(stem);
      });
    });
  }

  mirevast::testing::LiveDatabase live;
  std::map<std::string, CorpusPassage> passages;
};

// What the hits of one question were worth.
struct Judged {
  bool has_relevant = false;  // some passage holds every word that occurs at all
  bool first_relevant = false;
  int unrelated = 0;  // hits holding no right form of any of the question's words
  std::vector<std::string> falsely_absent;
};

Judged judge(const Corpus& corpus, const Question& question, const std::vector<std::string>& hits,
             const std::vector<std::string>& absent) {
  Judged judged;
  std::vector<const RightForms*> occurring;
  for (const RightForms& word : question.words) {
    const bool occurs = std::ranges::any_of(
        corpus.passages, [&](const auto& entry) { return word.held_by(entry.second.words); });
    if (occurs) {
      occurring.push_back(&word);
      if (std::ranges::find(absent, word.term) != absent.end()) {
        judged.falsely_absent.push_back(word.term);
      }
    }
  }
  auto relevant = [&](const CorpusPassage& passage) {
    return std::ranges::all_of(
        occurring, [&](const RightForms* word) { return word->held_by(passage.words); });
  };
  judged.has_relevant =
      !occurring.empty() && std::ranges::any_of(corpus.passages, [&](const auto& entry) {
        return relevant(entry.second);
      });
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const CorpusPassage& passage = corpus.passages.at(hits[i]);
    if (i == 0) {
      judged.first_relevant = !occurring.empty() && relevant(passage);
    }
    if (std::ranges::none_of(question.words,
                             [&](const RightForms& word) { return word.held_by(passage.words); })) {
      ++judged.unrelated;
    }
  }
  return judged;
}

struct Tally {
  int questions = 0;
  int with_relevant = 0;
  int relevant_first = 0;
  int with_unrelated = 0;
  int unrelated = 0;

  void add(const Judged& judged) {
    ++questions;
    with_relevant += judged.has_relevant ? 1 : 0;
    relevant_first += judged.has_relevant && judged.first_relevant ? 1 : 0;
    with_unrelated += judged.unrelated > 0 ? 1 : 0;
    unrelated += judged.unrelated;
  }

  std::string line(std::string_view engine) const {
    return fmt::format(
        "{}: relevant first hit {}/{}, questions with unrelated hits {}, unrelated hits {}", engine,
        relevant_first, with_relevant, with_unrelated, unrelated);
  }
};

class GermanCorpusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { corpus_ = std::make_unique<Corpus>(); }
  static void TearDownTestSuite() { corpus_.reset(); }

  struct Found {
    std::vector<std::string> hits;
    std::vector<std::string> unknown;
  };

  static Found search(const Question& question) {
    auto connection = corpus_->live.pool().acquire();
    EXPECT_TRUE(connection);
    auto search = find_passages(connection->get(), "local", question.text, kHitsPerQuestion);
    EXPECT_TRUE(search) << question.text;
    Found found;
    if (search) {
      for (const PassageHit& hit : search->hits) {
        found.hits.push_back(passage_id(hit.source_id, hit.ordinal));
      }
      found.unknown = search->unknown;
    }
    return found;
  }

  static inline std::unique_ptr<Corpus> corpus_;
};

TEST_F(GermanCorpusTest, RelevantFirstHitsAndNoFalseNoteOfAbsence) {
  const std::vector<Question> all = questions();
  ASSERT_GE(all.size(), 60u);
  Tally tally;
  for (const Question& question : all) {
    const Found found = search(question);
    const Judged judged = judge(*corpus_, question, found.hits, found.unknown);
    tally.add(judged);
    EXPECT_TRUE(judged.falsely_absent.empty())
        << question.text << ": called absent "
        << fmt::format("{}", fmt::join(judged.falsely_absent, ", "));
    if (judged.has_relevant && !judged.first_relevant) {
      std::cout << "no relevant first hit: " << question.text << " -> "
                << (found.hits.empty() ? "nothing" : found.hits.front()) << "\n";
    }
    if (judged.unrelated > 0) {
      std::cout << "unrelated hits: " << question.text << " -> " << judged.unrelated << "\n";
    }
    // A word of which no form occurs anywhere finds nothing, and is named to the model where
    // no word of the texts even holds its stem ("Stand" in "Standard" leaves it unsure).
    if (question.words.size() == 1 && !judged.has_relevant) {
      const std::string& term = question.words.front().term;
      if (corpus_->holds_stem_of(term)) {
        EXPECT_TRUE(found.unknown.empty() || found.unknown == std::vector{term}) << question.text;
      } else {
        EXPECT_EQ(found.unknown, std::vector{term}) << question.text;
      }
      EXPECT_TRUE(found.hits.empty()) << question.text;
    }
  }
  std::cout << corpus_->passages.size() << " passages, " << all.size() << " questions; "
            << tally.line("passage search") << "\n";
  EXPECT_GE(tally.relevant_first, kLeastRelevantFirst * tally.with_relevant)
      << tally.line("search");
}

// Xapian, from Debian's python3-xapian, indexes the same passages with its German stemmer and
// is asked for the words of each question that carry meaning; both figures are printed.
TEST_F(GermanCorpusTest, FewerUnrelatedHitsThanXapiansGermanStemmer) {
  if (mirevast::testing::shell_output(
          "/usr/bin/python3 -c 'import xapian' 2>/dev/null && echo yes") != "yes\n") {
    GTEST_SKIP() << "python3-xapian is not installed";
  }
  const fs::path folder = fs::temp_directory_path() / fmt::format("german-corpus-{}", ::getpid());
  fs::create_directories(folder);
  {
    std::ofstream passages(folder / "passages.jsonl");
    for (const auto& [id, passage] : corpus_->passages) {
      passages << Json{{"id", id}, {"text", passage.text}, {"context", passage.context}}.dump()
               << "\n";
    }
  }
  const std::vector<Question> all = questions();
  {
    std::ofstream queries(folder / "queries.txt");
    for (const Question& question : all) {
      std::vector<std::string> words;
      std::ranges::copy_if(split_query_terms(question.text), std::back_inserter(words),
                           [](const std::string& term) { return base::carries_meaning(term); });
      queries << fmt::format("{}", fmt::join(words, " ")) << "\n";
    }
  }
  const std::string output = mirevast::testing::shell_output(
      fmt::format("/usr/bin/python3 '{}' '{}' '{}'", (kCorpus / "xapian_hits.py").string(),
                  (folder / "passages.jsonl").string(), (folder / "queries.txt").string()));
  fs::remove_all(folder);
  const std::vector<std::string> lines = split(output, '\n');
  ASSERT_EQ(lines.size(), all.size()) << output;

  Tally ours;
  Tally xapian;
  for (std::size_t i = 0; i < all.size(); ++i) {
    ours.add(judge(*corpus_, all[i], search(all[i]).hits, {}));
    xapian.add(judge(*corpus_, all[i], Json::parse(lines[i]).get<std::vector<std::string>>(), {}));
  }
  std::cout << ours.line("passage search") << "\n" << xapian.line("xapian german") << "\n";
  EXPECT_LT(ours.with_unrelated, xapian.with_unrelated);
  EXPECT_LT(ours.unrelated, xapian.unrelated);
}

}  // namespace
}  // namespace mirevast::documents
