#include "domains/networking/networking_tools.hpp"

#include <fmt/format.h>

#include "domains/networking/cloud_leads.hpp"
#include "domains/networking/cloud_outreach.hpp"
#include "domains/networking/networking_cloud.hpp"
#include "domains/networking/networking_error_commands.hpp"
#include "domains/networking/networking_session.hpp"
#include "tools/argument_readers.hpp"
#include "tools/paged_list.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::networking {

using namespace tools;

namespace {

constexpr std::string_view kLeadNoun = "Kontakt(e)";
constexpr std::string_view kNoRename =
    "Umbenennen gibt es in der Cloud noch nicht — dort lässt sich nur der Status ändern. Ich "
    "habe nichts geändert.";
// The run of blanks is part of the stored text.
constexpr std::string_view kNoTemplate =
    "Es gibt noch keine Vorlage in diesem Konto. Unter Networking lässt sich eine              "
    "anlegen — danach kann ich den Entwurf schreiben.";

std::string networking_text(const networking::NetworkingError& error) {
  return networking::to_failure(error).message;
}

// A hosted write whose request may have reached the backend although no answer came back.
bool answer_lost(const networking::NetworkingError& error) {
  using Kind = cloud::CloudError::Kind;
  return error.cloud_cause && (error.cloud_cause->kind == Kind::unreachable ||
                               error.cloud_cause->kind == Kind::answer_too_large);
}

ToolOutcome write_failure(const networking::NetworkingError& error, const AcceptedCall& call) {
  if (answer_lost(error)) {
    return with_operation_id(networking_text(error), call.operation_id);
  }
  return failed_outcome(networking_text(error));
}

Json lead_item(const networking::LeadRow& row) {
  return Json{{"id", row.id},
              {"platform", row.platform},
              {"display_name", row.display_name},
              {"status", row.status},
              {"ai_score", row.ai_score},
              {"last_contact_at", or_null(row.last_contact_at)}};
}

}  // namespace

std::expected<std::vector<TemplateOption>, std::string> agent_list_outreach_templates(
    runtime::AppState& state) {
  auto settings = networking::stored_settings(state);
  if (!settings) {
    return std::unexpected(networking_text(settings.error()));
  }
  if (!settings->enabled) {
    return std::vector<TemplateOption>{};
  }
  auto cloud = networking::signed_in_networking(state);
  if (!cloud) {
    return std::unexpected(networking_text(cloud.error()));
  }
  auto rows = networking::fetch_cloud_outreach_templates(cloud->settings, cloud->token());
  if (!rows) {
    return std::unexpected(networking_text(networking::networking_error(rows.error())));
  }
  std::vector<TemplateOption> options;
  for (networking::OutreachTemplateRow& row : *rows) {
    options.push_back({std::move(row.id), std::move(row.name)});
  }
  return options;
}

std::variant<std::string, TemplateQuestion> choose_outreach_template(
    const std::vector<TemplateOption>& options) {
  if (options.empty()) {
    return TemplateQuestion{std::string(kNoTemplate)};
  }
  if (options.size() == 1) {
    return options.front().id;
  }
  std::string listed;
  for (const TemplateOption& option : options) {
    listed += (listed.empty() ? "" : ", ") + fmt::format("{} ({})", option.name, option.id);
  }
  return TemplateQuestion{fmt::format("Welche Vorlage? Es gibt: {}.", listed)};
}

ArmResult lead_search_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  const std::int64_t page = list_page_argument(arguments);
  const auto offset = static_cast<std::uint64_t>((page - 1) * kListPageSize);
  const std::optional<std::string> query = optional_argument_text(arguments, "query");
  auto found = networking::collect_cloud_lead_pages(
      input.cloud->settings, input.cloud->session.access_token.view(),
      query ? std::optional<std::string_view>(*query) : std::nullopt, offset, kListPageSize);
  if (!found) {
    return failed_outcome(cloud::describe(found.error()));
  }
  std::vector<Json> items;
  for (const networking::LeadRow& row : found->rows) {
    items.push_back(lead_item(row));
  }
  // Without a total only an empty first page says how many there are.
  const bool exact = found->total.has_value() || (page == 1 && items.empty());
  return paged_list_outcome(
      {kLeadNoun, kStoreCloud, exact, found->total.value_or(0), page, std::move(items)});
}

ArmResult lead_create_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  networking::NewLead lead{argument_text(arguments, "platform"),
                           argument_text(arguments, "platform_user_id"),
                           argument_text(arguments, "display_name"),
                           {}};
  if (!optional_argument_text(arguments, "display_name")) {
    lead.display_name = lead.platform_user_id;
  }
  auto created = networking::create_cloud_lead(input.state, std::move(lead));
  if (!created) {
    return write_failure(created.error(), input.call);
  }
  return ok_outcome(
      fmt::format("{} auf {} als Kontakt angelegt.", created->display_name, created->platform),
      Json{{"lead_id", created->id},
           {"platform", created->platform},
           {"display_name", created->display_name},
           {"store", kStoreCloud}});
}

ArmResult lead_update_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  if (optional_argument_text(arguments, "display_name")) {
    return failed_outcome(std::string(kNoRename));
  }
  const std::string id = argument_id_text(arguments, "id");
  const std::optional<std::string> status = optional_argument_text(arguments, "status");
  auto changed = networking::update_cloud_lead_status(input.state, id, status.value_or(""));
  if (!changed) {
    return write_failure(changed.error(), input.call);
  }
  return ok_outcome(fmt::format("Kontakt {} steht jetzt auf „{}“.", id, changed->status),
                    Json{{"lead_id", id},
                         {"status", changed->status},
                         {"display_name", nullptr},
                         {"status_changed", true},
                         {"renamed", false},
                         {"store", kStoreCloud}});
}

ArmResult outreach_draft_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  const std::string lead_id = argument_id_text(arguments, "lead_id");
  std::string template_id = argument_id_text(arguments, "template_id");
  if (template_id.empty()) {
    auto options = agent_list_outreach_templates(input.state);
    if (!options) {
      return failed_outcome(std::move(options).error());
    }
    auto chosen = choose_outreach_template(*options);
    if (auto* question = std::get_if<TemplateQuestion>(&chosen)) {
      return missing_fields_outcome(std::move(question->text), {"template_id"});
    }
    template_id = std::get<std::string>(std::move(chosen));
  }
  auto drafted = networking::draft_cloud_outreach_message(input.state, lead_id, template_id);
  if (!drafted) {
    return write_failure(drafted.error(), input.call);
  }
  return ok_outcome(
      fmt::format("Entwurf für Kontakt {} liegt bereit — noch nicht gesendet.", lead_id),
      Json{{"message_id", drafted->id},
           {"lead_id", lead_id},
           {"template_id", template_id},
           {"status", drafted->status},
           {"sent", false},
           {"text", drafted->drafted_text},
           {"store", kStoreCloud}});
}

namespace {

using Ask = ArgumentCheck::Kind;

constexpr ArgumentCheck kLeadCreateChecks[] = {
    {Ask::text_blank, "platform", "Auf welcher Plattform? (instagram, tiktok, linkedin, …)"},
    {Ask::text_blank, "platform_user_id",
     "Unter welcher Kennung? Der Handle oder die Nutzer-ID auf dieser Plattform."},
};
constexpr ArgumentCheck kLeadUpdateChecks[] = {
    {Ask::id_empty, "id", "Welcher Kontakt? Ich brauche seine ID aus der Liste."},
    {Ask::none_given, "status display_name", "Was soll sich ändern — der Status oder der Name?"},
};
constexpr ArgumentCheck kOutreachDraftChecks[] = {
    {Ask::id_empty, "lead_id", "Für welchen Kontakt? Ich brauche seine ID aus der Liste."},
};

constexpr ToolSpec kLeadSearchTool = catalogue_entry(
    {"lead_search", RiskTier::read}, {"search_leads", "", "list_leads list_cloud_leads"},
    {"Sucht Kontakte und Leads nach Name, Plattform oder Status.", "Keine.",
     "Treffer mit ID und Plattform, seitenweise ab Seite 1."},
    R"json({"type":"object","properties":{"query":{"type":"string"},"page":{"type":"integer","minimum":1,"maximum":20}},"additionalProperties":false})json");
constexpr ToolSpec kLeadCreateTool = catalogue_entry(
    {"lead_create", RiskTier::low_write, "networking"}, {"create_lead", "create_cloud_lead"},
    {"Legt einen Kontakt an.", "Plattform und Kennung.", "Der Kontakt erscheint in der Liste."},
    R"json({"type":"object","properties":{"platform":{"type":"string"},"platform_user_id":{"type":"string"},"display_name":{"type":"string"}},"required":["platform","platform_user_id"],"additionalProperties":false})json");
constexpr ToolSpec kLeadUpdateTool = catalogue_entry(
    {"lead_update", RiskTier::low_write, "networking"},
    {"update_lead", "update_cloud_lead_status", "update_lead_status"},
    {"Ändert einen Kontakt oder seinen Status.", "Der Kontakt existiert.",
     "Ein erneutes Lesen zeigt den neuen Stand."},
    R"json({"type":"object","properties":{"id":{"type":"string"},"status":{"type":"string"},"display_name":{"type":"string"}},"required":["id"],"additionalProperties":false})json");
constexpr ToolSpec kOutreachDraftTool = catalogue_entry(
    {"outreach_draft", RiskTier::low_write, "networking"},
    {"draft_outreach_message", "draft_cloud_outreach_message",
     "preview_outreach_message list_outreach_messages_for_lead "
     "list_cloud_outreach_messages_for_lead list_outreach_templates "
     "list_cloud_outreach_templates get_default_outreach_template"},
    {"Bereitet eine Nachricht an einen Kontakt vor. Das Versenden ist "
     "ein eigener, ausdrücklich zu beauftragender Schritt.",
     "Der Kontakt existiert.", "Ein Entwurf mit Text — nicht gesendet."},
    R"json({"type":"object","properties":{"lead_id":{"type":"string"},"template_id":{"type":"string"}},"required":["lead_id"],"additionalProperties":false})json");

constexpr Tool kNetworkingTools[] = {
    {kLeadSearchTool, {.needs = Needs::cloud_access, .arm = lead_search_arm}},
    {kLeadCreateTool, {.checks = kLeadCreateChecks, .arm = lead_create_arm}},
    {kLeadUpdateTool, {.checks = kLeadUpdateChecks, .arm = lead_update_arm}},
    {kOutreachDraftTool, {.checks = kOutreachDraftChecks, .arm = outreach_draft_arm}},
};

}  // namespace

void register_networking_tools(ToolRegistry& registry) {
  registry.add("networking", Place::hosted, kNetworkingTools);
}

}  // namespace mirevast::networking
