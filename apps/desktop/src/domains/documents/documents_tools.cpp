#include "domains/documents/documents_tools.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "base/unicode_space.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/documents/documents_commands.hpp"
#include "domains/documents/search_commands.hpp"
#include "domains/documents/version_chain.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"

namespace mirevast::documents {

using namespace tools;

namespace {

constexpr std::int64_t kAgentSearchLimit = 8;
constexpr std::int64_t kMostAgentHits = 20;

Json optional_text(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

Json hit_object(const documents::PassageHit& hit) {
  return Json{{"sourceId", hit.source_id},
              {"file", optional_text(hit.original_filename)},
              {"ordinal", hit.ordinal},
              {"heading", optional_text(hit.heading)},
              {"text", hit.text}};
}

std::string terms_text(const std::vector<std::string>& terms) {
  return fmt::format("{}", fmt::join(terms, ", "));
}

ToolOutcome passage_outcome(runtime::AppState& state, const std::string& source_id,
                            std::int64_t ordinal) {
  auto passage = documents::document_passage_body(state, source_id, ordinal);
  if (!passage) {
    return failed_outcome(passage.error().message);
  }
  if (!*passage) {
    return failed_outcome(fmt::format("Abschnitt {} gibt es in diesem Dokument nicht.", ordinal));
  }
  const documents::PassageHit& hit = **passage;
  Json evidence = hit_object(hit);
  evidence["page"] = hit.page ? Json(*hit.page) : Json(nullptr);
  return ok_outcome(
      fmt::format("Abschnitt {} aus {}.", hit.ordinal, hit.original_filename.value_or("Dokument")),
      std::move(evidence));
}

std::int64_t agent_search_limit(std::int64_t given) {
  return given == 0 ? kAgentSearchLimit : std::clamp(given, std::int64_t{1}, kMostAgentHits);
}

std::string search_message(const documents::PassageSearch& search) {
  std::string message = fmt::format("{} Fundstelle(n).", search.hits.size());
  if (search.narrowed) {
    message += fmt::format(" Die ganze Frage ergab nichts; gesucht wurde nach: {}.",
                           terms_text(search.terms));
  }
  if (!search.unknown.empty()) {
    message += fmt::format(" Nicht in den Dokumenten enthalten: {}.", terms_text(search.unknown));
  }
  return message;
}

Json deletion_evidence(const documents::DeletionOutcome& outcome,
                       const std::optional<Json>& details) {
  Json evidence{{"originalRemoved", outcome.original_removed}};
  if (!outcome.original_removed) {
    evidence["reason"] = optional_text(outcome.reason);
  }
  if (details) {
    evidence.update(*details);
  }
  return evidence;
}

}  // namespace

std::optional<Json> document_deletion_details(runtime::AppState& state, std::string_view id) {
  auto scope = account::require_write_scope(state);
  if (!scope || state.pool == nullptr) {
    return std::nullopt;
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::nullopt;
  }
  auto chain = documents::version_chain(connection->get(), *scope, id);
  if (!chain) {
    return std::nullopt;
  }
  Json files = Json::array();
  for (const documents::Source& version : *chain) {
    files.push_back(version.original_filename.value_or("Dokument"));
  }
  return Json{{"versions", chain->size()}, {"files", std::move(files)}};
}

ArmResult document_search_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  if (const auto source_id = optional_argument_text(arguments, "source_id")) {
    return passage_outcome(input.state, *source_id, argument_integer(arguments, "ordinal"));
  }
  const std::string query = argument_text(arguments, "query");
  if (base::is_blank(query)) {
    return failed_outcome("Entweder eine Suchanfrage oder source_id und ordinal angeben.");
  }
  auto search = documents::search_documents_body(
      input.state, query, agent_search_limit(argument_integer(arguments, "limit")));
  if (!search) {
    return failed_outcome(search.error().message);
  }
  Json hits = Json::array();
  for (const documents::PassageHit& hit : search->hits) {
    hits.push_back(hit_object(hit));
  }
  return ok_outcome(search_message(*search), Json{{"count", search->hits.size()},
                                                  {"hits", std::move(hits)},
                                                  {"terms", search->terms},
                                                  {"narrowed", search->narrowed},
                                                  {"unknown", search->unknown}});
}

ArmResult document_links_arm(const ArmInput& input) {
  auto mentions = documents::document_mentions_body(input.state);
  if (!mentions) {
    return failed_outcome(mentions.error().message);
  }
  Json links = Json::array();
  for (const documents::DocumentLink& link : mentions->links) {
    links.push_back(Json{{"from", link.from}, {"to", link.to}});
  }
  std::string message =
      mentions->links.empty()
          ? fmt::format(
                "Keine Querverweise. {} Dokumente angesehen, davon {} mit einem Titel, der "
                "distinktiv genug zum Suchen ist.",
                mentions->documents, mentions->searchable_titles)
          : fmt::format("{} Querverweise zwischen {} Dokumenten.", mentions->links.size(),
                        mentions->documents);
  return ok_outcome(std::move(message), Json{{"links", std::move(links)},
                                             {"searchableTitles", mentions->searchable_titles},
                                             {"documents", mentions->documents}});
}

ArmResult document_delete_arm(const ArmInput& input) {
  const std::string id = argument_id_text(input.call.arguments, "id");
  if (id.empty()) {
    return failed_outcome("Ohne id lässt sich nichts löschen.");
  }
  // Read before the deletion: afterwards the chain is gone.
  const std::optional<Json> details = document_deletion_details(input.state, id);
  auto deleted = documents::delete_document(input.state, id);
  if (!deleted) {
    return failed_outcome(deleted.error().message);
  }
  if (deleted->original_removed) {
    return ok_outcome("Gelöscht — Eintrag und Originaldatei sind entfernt.",
                      deletion_evidence(*deleted, details));
  }
  return ok_outcome(
      fmt::format("Eintrag gelöscht. Die Originaldatei konnte noch nicht entfernt werden ({}); das "
                  "wird beim nächsten Start nachgeholt.",
                  deleted->reason.value_or("Grund unbekannt")),
      deletion_evidence(*deleted, details));
}

namespace {

constexpr ToolSpec kDocumentSearchTool = catalogue_entry(
    {"document_search", RiskTier::read},
    {"search_documents", "search_documents", "list_documents document_detail document_passage"},
    {"Durchsucht die Dokumente, die der Kunde selbst hinterlegt hat, und liest     "
     "              einzelne Fundstellen vollständig nach.",
     "Entweder eine Suchanfrage, oder source_id und ordinal für einen  "
     "                      bestimmten Abschnitt.",
     "Fundstellen mit Datei, Abschnitt und Text — und, wenn nichts gefunden wurde, "
     "                  welche Begriffe in den Dokumenten nicht vorkommen."},
    R"json({"type":"object","properties":{"query":{"type":"string"},"limit":{"type":"integer"},"source_id":{"type":"string"},"ordinal":{"type":"integer"}},"additionalProperties":false})json");
constexpr ToolSpec kDocumentLinksTool = catalogue_entry(
    {"document_links", RiskTier::read}, {"document_mentions", "document_mentions"},
    {"Zeigt, welche Dokumente einander namentlich erwähnen.", "Es liegen Dokumente vor.",
     "Paare aus Dokumenten, die einander nennen — und wie viele Titel "
     "überhaupt                        durchsuchbar waren."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json");
constexpr ToolSpec kDocumentDeleteTool = catalogue_entry(
    {"document_delete", RiskTier::high, "documents"}, {"delete_document", "delete_document"},
    {"Löscht ein hinterlegtes Dokument samt Original und Fundstellen.",
     "Der Kunde hat genau dieses Dokument zum Löschen benannt.",
     "Das Dokument steht nicht mehr in der Liste und liefert keine "
     "Fundstellen                   mehr; die Antwort sagt außerdem, ob die "
     "Originaldatei entfernt werden konnte."},
    R"json({"type":"object","properties":{"id":{"type":"string"}},"required":["id"],"additionalProperties":false})json");

// A held deletion shows the owner what it takes along.
std::optional<Json> held_deletion_details(runtime::AppState& state, const Json& arguments) {
  return document_deletion_details(state, argument_id_text(arguments, "id"));
}

constexpr Tool kDocumentReadTools[] = {
    {kDocumentSearchTool, {.arm = document_search_arm}},
    {kDocumentLinksTool, {.arm = document_links_arm}},
};

constexpr Tool kDocumentDeleteTools[] = {
    {kDocumentDeleteTool, {.arm = document_delete_arm, .details = held_deletion_details}},
};

}  // namespace

void register_documents_tools(ToolRegistry& registry) {
  registry.add("brain", Place::device, kDocumentReadTools);
}

void register_document_deletion_tool(ToolRegistry& registry) {
  registry.add("brain", Place::device, kDocumentDeleteTools);
}

}  // namespace mirevast::documents
