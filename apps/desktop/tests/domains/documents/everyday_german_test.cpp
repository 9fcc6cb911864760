// Passage search on a business owner's everyday German: pairs of forms of one word, written from
// German grammar (everyday_german/pairs.tsv, see its README), each form in a document of its own
// while the other is typed. A plural with its umlaut, a verb's participle, person or past, and a
// word that is a part of a compound must find the document, and no word of the table may be
// called absent; Xapian's German stemmer answers the same searches, for the figures printed
// beside.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/json.hpp"
#include "base/unicode_case.hpp"
#include "db/search_words.hpp"
#include "domains/documents/archive_rows.hpp"
#include "domains/documents/passage_search.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::documents {
namespace {

namespace fs = std::filesystem;

const fs::path kTable = fs::path(MIREVAST_TEST_SOURCE_DIR) / "domains/documents/everyday_german";
const fs::path kXapian =
    fs::path(MIREVAST_TEST_SOURCE_DIR) / "domains/documents/german_corpus/xapian_hits.py";
// Enough that a word held by several documents of the table still shows the pair's.
constexpr std::int64_t kFormHits = 10;

struct FormPair {
  std::string kind;  // plural, verb or part
  std::string first;
  std::string second;
};

std::vector<FormPair> form_pairs() {
  std::ifstream in(kTable / "pairs.tsv");
  std::vector<FormPair> read;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with('#')) {
      continue;
    }
    std::stringstream columns(line);
    FormPair pair;
    std::getline(columns, pair.kind, '\t');
    std::getline(columns, pair.first, '\t');
    std::getline(columns, pair.second, '\t');
    read.push_back(std::move(pair));
  }
  return read;
}

// One search of the table: the form a document holds, the form typed.
struct FormCase {
  std::string kind;
  std::string held;
  std::string typed;
};

// Plurals and verbs both ways; a compound is held and its part typed.
std::vector<FormCase> cases_of(const std::vector<FormPair>& table) {
  std::vector<FormCase> cases;
  for (const FormPair& pair : table) {
    cases.push_back({pair.kind, pair.second, pair.first});
    if (pair.kind != "part") {
      cases.push_back({pair.kind, pair.first, pair.second});
    }
  }
  return cases;
}

// The documents of the forms one side of the table holds, each form once: the held forms of
// the plurals and verbs typed as their other form go into one index, so that no document holds
// the form typed.
class FormIndex {
 public:
  explicit FormIndex(const std::vector<FormCase>& cases) {
    for (const FormCase& c : cases) {
      if (documents_.contains(c.held)) {
        continue;
      }
      const std::string id = fmt::format("d{}", documents_.size());
      archive_rows::add_source(live, {.id = id, .name = fmt::format("notiz-{}.txt", id)});
      archive_rows::add_passage(live, {.source = id, .text = c.held});
      documents_.emplace(c.held, id);
    }
    auto connection = live.pool().acquire();
    EXPECT_TRUE(connection && db::count_due_search_words(connection->get()));
  }

  const std::string& document_of(const std::string& held) const { return documents_.at(held); }
  const std::map<std::string, std::string>& documents() const { return documents_; }

  std::expected<PassageSearch, SourceError> search(const std::string& typed) {
    auto connection = live.pool().acquire();
    EXPECT_TRUE(connection);
    return find_passages(connection->get(), "local", typed, kFormHits);
  }

  mirevast::testing::LiveDatabase live;

 private:
  std::map<std::string, std::string> documents_;  // form held, document id
};

struct KindTally {
  std::map<std::string, int> found;
  std::map<std::string, int> all;

  double share(const std::string& kind) const {
    return static_cast<double>(found.at(kind)) / all.at(kind);
  }
  std::string line(std::string_view engine) const {
    std::string text(engine);
    for (const auto& [kind, total] : all) {
      text += fmt::format(", {} {}/{}", kind, found.at(kind), total);
    }
    return text;
  }
};

// The documents Xapian ranks best for each typed form, by id, in the order of `typed`.
std::vector<std::vector<std::string>> xapian_hits(const FormIndex& index,
                                                  const std::vector<std::string>& typed) {
  const fs::path folder = fs::temp_directory_path() / fmt::format("everyday-german-{}", ::getpid());
  fs::create_directories(folder);
  {
    std::ofstream passages(folder / "passages.jsonl");
    for (const auto& [form, id] : index.documents()) {
      passages << Json{{"id", id}, {"text", form}, {"context", "notiz-" + id + ".txt"}}.dump()
               << "\n";
    }
    std::ofstream queries(folder / "queries.txt");
    for (const std::string& form : typed) {
      queries << form << "\n";
    }
  }
  const std::string output = mirevast::testing::shell_output(fmt::format(
      "/usr/bin/python3 '{}' '{}' '{}' {}", kXapian.string(), (folder / "passages.jsonl").string(),
      (folder / "queries.txt").string(), kFormHits));
  fs::remove_all(folder);
  std::vector<std::vector<std::string>> hits;
  std::stringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    hits.push_back(Json::parse(line).get<std::vector<std::string>>());
  }
  return hits;
}

bool found_in(const std::vector<std::string>& hits, const std::string& id) {
  return std::ranges::find(hits, id) != hits.end();
}

TEST(EverydayGermanTest, PluralsVerbFormsAndCompoundPartsFindTheirDocumentAndNoneIsCalledAbsent) {
  const std::vector<FormPair> table = form_pairs();
  ASSERT_GE(table.size(), 150u);
  // Each case goes to the index of the forms its side holds.
  std::vector<FormCase> first_held;
  std::vector<FormCase> second_held;
  for (FormCase& c : cases_of(table)) {
    const bool second = std::ranges::any_of(
        table, [&](const FormPair& pair) { return pair.second == c.held && pair.kind == c.kind; });
    (second ? second_held : first_held).push_back(std::move(c));
  }
  const bool with_xapian =
      mirevast::testing::shell_output(
          "/usr/bin/python3 -c 'import xapian' 2>/dev/null && echo yes") == "yes\n";
  KindTally ours;
  KindTally xapian;
  for (const std::vector<FormCase>* cases : {&first_held, &second_held}) {
    FormIndex index(*cases);
    std::vector<std::string> typed;
    for (const FormCase& c : *cases) {
      typed.push_back(c.typed);
    }
    const auto theirs = with_xapian ? xapian_hits(index, typed)
                                    : std::vector<std::vector<std::string>>(cases->size());
    ASSERT_EQ(theirs.size(), cases->size());
    for (std::size_t i = 0; i < cases->size(); ++i) {
      const FormCase& c = (*cases)[i];
      const std::string& document = index.document_of(c.held);
      const auto search = index.search(c.typed);
      ASSERT_TRUE(search) << c.typed;
      std::vector<std::string> found;
      for (const PassageHit& hit : search->hits) {
        found.push_back(hit.source_id);
      }
      const bool ours_found = found_in(found, document);
      EXPECT_EQ(search->unknown, std::vector<std::string>{})
          << c.typed << " is called absent beside " << c.held;
      if (!ours_found) {
        std::cout << "not found: " << c.kind << " " << c.typed << " -> " << c.held << "\n";
      }
      ++ours.all[c.kind];
      ours.found[c.kind] += ours_found ? 1 : 0;
      ++xapian.all[c.kind];
      xapian.found[c.kind] += found_in(theirs[i], document) ? 1 : 0;
    }
  }
  std::cout << ours.line("passage search") << "\n";
  if (with_xapian) {
    std::cout << xapian.line("xapian german") << "\n";
  }
  EXPECT_GE(ours.share("plural"), 0.95) << ours.line("passage search");
  EXPECT_GE(ours.share("verb"), 0.85) << ours.line("passage search");
  EXPECT_GE(ours.share("part"), 0.90) << ours.line("passage search");
}

}  // namespace
}  // namespace mirevast::documents
