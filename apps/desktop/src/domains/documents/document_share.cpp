#include "domains/documents/document_share.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "db/pool.hpp"
#include "domains/account/account_turn.hpp"
#include "domains/documents/document_context.hpp"
#include "domains/documents/passage_search.hpp"
#include "domains/documents/query_terms.hpp"
#include "domains/settings/ai_identity.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"
#include "turn/block_slot.hpp"

namespace mirevast::documents {

namespace {

constexpr std::string_view kDocumentShareTarget = "mirevast::documents";

// Few enough that four excerpts fit the budget without being cut to nothing.
constexpr std::int64_t kTurnSearchLimit = 4;

constexpr std::string_view kNotSearched =
    "Hinweis: Die Dokumente des Kunden konnten für diese Frage nicht durchsucht werden "
    "(technischer Fehler). Antworte nur aus dem, was dir sonst vorliegt, und sage ausdrücklich, "
    "dass die hinterlegten Dokumente diesmal nicht geprüft werden konnten.";

constexpr std::string_view kDiscarded =
    "Hinweis: Während dieser Antwort hat das angemeldete Konto gewechselt. Die zuvor gefundenen "
    "Dokumentstellen wurden verworfen und stehen dir nicht zur Verfügung. Sage, dass die Frage "
    "mit den Dokumenten des jetzt angemeldeten Kontos neu gestellt werden muss.";

turn::ContextShare noted(std::string text, std::string line) {
  return {std::move(text), turn::SourceNote{std::string(kDocumentsSource), {std::move(line)}}};
}

std::string joined(const std::vector<std::string>& terms) {
  return fmt::format("{}", fmt::join(terms, ", "));
}

std::vector<PassageHit> without_markers(std::vector<PassageHit> hits) {
  for (PassageHit& hit : hits) {
    hit.text = turn::without_context_markers(hit.text);
    if (hit.original_filename) {
      hit.original_filename = turn::without_context_markers(*hit.original_filename);
    }
    if (hit.heading) {
      hit.heading = turn::without_context_markers(*hit.heading);
    }
  }
  return hits;
}

turn::ContextShare excerpts(PassageSearch search) {
  std::vector<std::string> lines;
  for (const PassageHit& hit : search.hits) {
    lines.emplace_back(hit.original_filename.value_or(std::string(kUnnamedDocument)));
  }
  std::string text =
      format_document_context(without_markers(std::move(search.hits)), kTurnExcerptBudget);
  if (search.narrowed) {
    text += fmt::format(
        "\n[Die vollständige Frage ergab keine Fundstelle. Gesucht wurde nach: {}. Die Auszüge "
        "beantworten daher möglicherweise nur einen Teil der Frage — sage das.]\n",
        joined(search.terms));
  }
  if (!search.unknown.empty()) {
    text += fmt::format("\n[Nicht in den Dokumenten enthalten: {}. Behaupte dazu nichts.]\n",
                        joined(search.unknown));
  }
  return {std::move(text), turn::SourceNote{std::string(kDocumentsSource), std::move(lines)}};
}

turn::ContextShare compose(PassageSearch search) {
  if (!search.hits.empty()) {
    return excerpts(std::move(search));
  }
  if (search.unknown.empty()) {
    return {};
  }
  const std::string missing = joined(search.unknown);
  return noted(fmt::format("Hinweis: Die hinterlegten Dokumente des Kunden wurden durchsucht und "
                           "enthalten diese Begriffe in keiner Form, auch nicht gebeugt oder als "
                           "Teil eines Worts, sage das, statt zu raten: {}.",
                           missing),
               "durchsucht, nichts gefunden zu: " + missing);
}

// The lower-case words of what the assistant and the user are called: a greeting that names
// them asks nothing of the documents. None where the names cannot be read.
std::vector<std::string> name_words(sqlite3* db) {
  const auto identity = settings::load_ai_identity(db);
  if (!identity) {
    logging::warn(kDocumentShareTarget, "names of the conversation not read",
                  {{"error", identity.error().message}});
    return {};
  }
  std::vector<std::string> words;
  for (const std::string& name : settings::conversation_names(*identity)) {
    std::ranges::move(split_query_terms(name), std::back_inserter(words));
  }
  return words;
}

std::expected<PassageSearch, std::string> search_documents(runtime::AppState& state,
                                                           std::string_view scope,
                                                           std::string_view question) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(connection.error().message);
  }
  const std::vector<std::string> names = name_words(connection->get());
  auto search = find_passages(connection->get(), scope, question, kTurnSearchLimit, names);
  if (!search) {
    return std::unexpected(describe(search.error()));
  }
  return std::move(*search);
}

}  // namespace

turn::ContextShare retrieve_turn_documents(runtime::AppState& state, std::string_view question,
                                           const turn::TurnAccount& account) {
  const auto lookup = account::share_account(account, kDocumentShareTarget,
                                             "document retrieval skipped: account not resolvable");
  if (!lookup) {
    return noted(std::string(kNotSearched), "nicht durchsucht: Konto nicht bestimmbar");
  }
  auto search = search_documents(state, lookup->scope, question);
  if (!search) {
    logging::warn(kDocumentShareTarget, "document retrieval failed", {{"error", search.error()}});
    return noted(std::string(kNotSearched), "nicht durchsucht: Suchfehler");
  }
  if (turn::account_changed_mid_turn(state, lookup->user_id)) {
    logging::warn(kDocumentShareTarget, "account changed mid-turn; document context discarded");
    return noted(std::string(kDiscarded), "verworfen: Konto während der Antwort gewechselt");
  }
  return compose(std::move(*search));
}

turn::ContextSource documents_source() {
  return {.name = "documents",
          .place = turn::ContextPlace::knowledge,
          .read = [](const turn::ContextRequest& request) {
            return retrieve_turn_documents(request.state, request.question, request.account);
          }};
}

}  // namespace mirevast::documents
