// The catalogue as the model and the front end get it: its fixed entries and texts, the tiers
// every action name gets, and the tools one executor offers, narrowed by tool groups.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "assistant/agent/calls/gateway.hpp"
#include "assistant/agent/model/edge_tool_list.hpp"
#include "assistant/agent/run/run_summaries.hpp"
#include "base/json_parse.hpp"
#include "support/program_tools.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

// Handles every entry but one.
class AllButOne final : public ToolExecutor {
 public:
  ToolOutcome execute(const AcceptedCall&) const override { return failed_outcome("x"); }
  // With one name refused, the 44 catalogue entries shrink to the 43 tools the tests below expect.
  bool handles(std::string_view name) const override { return name != "invoice_xrechnung"; }
};

// Each entry goes through the same loop: its name, its schema text, the form the catalogue parsed
// from that text, its group, its tier and the lookup by name. The entry's name is appended to
// nearly every check, so a failure says which of the 44 is wrong.
TEST(ToolCatalogue, HoldsFortyFourEntriesWithReadableSchemasAndUniqueNames) {
  const auto catalogue = program_tools().catalogue();
  ASSERT_EQ(catalogue.size(), 44u);
  std::set<std::string_view> names;
  for (const ToolSpec& spec : catalogue) {
    // insert reports false in second when the name is already in the set, so this fails at the
    // second entry of a repeated name.
    EXPECT_TRUE(names.insert(spec.name).second) << spec.name;
    // A member written twice in one schema object makes the parse fail here instead of one value
    // silently standing for both.
    const auto schema = base::parse_json(spec.input_schema, {.refuse_duplicate_members = true});
    // This has to be an ASSERT: the lines below dereference schema, which holds nothing after a
    // failed parse.
    ASSERT_TRUE(schema && schema->is_object()) << spec.name;
    EXPECT_EQ((*schema)["type"], "object") << spec.name;
    EXPECT_FALSE(program_tools().group_of(spec).empty()) << spec.name;
    // The catalogue also hands out the schema already parsed. Comparing it with a fresh parse of
    // the text shows that both describe the same input.
    const ReadSchema* read = program_tools().input_schema(spec);
    // Two things can be absent, the pointer and the value behind it, and the double dereference in
    // the next check needs both.
    ASSERT_TRUE(read != nullptr && read->has_value()) << spec.name;
    EXPECT_EQ(**read, *schema) << spec.name;
    // Only writes announce changed domains, and a read is never asked for.
    EXPECT_TRUE(spec.writes || spec.domains.empty()) << spec.name;
    // Two booleans are compared, so the rule holds in both directions: a tool that writes may not
    // have the read tier, and a tool that doesn't write may have no other.
    EXPECT_EQ(spec.risk == RiskTier::read, !spec.writes) << spec.name;
    // The address is compared, not the content. catalogue() must therefore give access to the
    // entries find_tool points into; a copied list would fail here even with equal entries.
    EXPECT_EQ(program_tools().find_tool(spec.name), &spec);
  }
  // Lookup is exact: another letter case or a trailing blank finds nothing and gives a null
  // pointer.
  EXPECT_EQ(program_tools().find_tool("Invoice_list"), nullptr);
  EXPECT_EQ(program_tools().find_tool("invoice_list "), nullptr);
}

TEST(ToolCatalogue, ClassifiesEveryActionName) {
  // The last two rows fix the fallback: a name without a rule of its own, even the empty one, gets
  // the high tier. A forgotten rule therefore shows up as too strict, not as too lax.
  const std::vector<std::pair<std::string_view, RiskTier>> cases{
      {"app_control_launch", RiskTier::low_write},
      {"app_control_run_shell", RiskTier::high},
      {"app_control_write_file", RiskTier::medium},
      {"view_revenue", RiskTier::read},
      {"save_memory", RiskTier::low_write},
      {"send_invoice", RiskTier::high},
      {"invoice_list", RiskTier::read},
      {"payout_create", RiskTier::medium},
      // Programs and places the model names are opened only on the customer's word.
      {"open_program", RiskTier::medium},
      {"open_website", RiskTier::medium},
      {"open_path", RiskTier::medium},
      {"something_else", RiskTier::high},
      {"", RiskTier::high},
  };
  for (const auto& [name, tier] : cases) {
    EXPECT_EQ(program_tools().classify_action_risk(name), tier) << name;
  }
  EXPECT_EQ(risk_tier_label(RiskTier::low_write), "low_write");
}

TEST(ToolCatalogue, OffersTheExecutorsToolsInCatalogueOrderAndByGroup) {
  const AllButOne executor;
  const Json tools = available_tools(program_tools(), executor);
  ASSERT_EQ(tools.size(), 43u);
  // Whole objects are compared, so an offered tool has exactly these two members; a schema added
  // to it would fail here.
  EXPECT_EQ(tools.front(),
            (Json{{"name", "invoice_list"},
                  {"description",
                   "Listet die Rechnungen des Kontos mit Nummer, Kunde, Betrag und Status. "
                   "Voraussetzung: Angemeldetes Konto. Erfolg bedeutet: Eine Liste, auch wenn sie "
                   "leer ist."}}));
  EXPECT_EQ(tools.back()["name"], "open_path");

  // Runs offered_tools for the given groups and keeps just the names, in the order they come back.
  const auto names = [&](std::vector<std::string> groups) {
    std::vector<std::string> offered;
    for (const ToolDefinition& tool : offered_tools(program_tools(), executor, groups)) {
      offered.push_back(tool.name);
    }
    return offered;
  };
  // A group name that doesn't exist is passed over: it neither empties the result nor adds to it,
  // and the payout tools still come.
  EXPECT_EQ(names({"payouts", "kalender"}),
            (std::vector<std::string>{"payout_list", "payout_create", "payout_update"}));
  // Group names are case-sensitive, and a list in which nothing matches offers no tools; it
  // doesn't fall back to the full set.
  EXPECT_EQ(names({"Payouts"}), std::vector<std::string>{});
  // The order asked for has no effect: programs is named first, yet the banking tools lead because
  // they stand earlier in the catalogue.
  EXPECT_EQ(names({"programs", "banking"}),
            (std::vector<std::string>{"bank_transactions", "bank_categorise", "open_program",
                                      "open_website", "open_path"}));
  // A group gathers its domains' tools in registration order, wherever they stand.
  EXPECT_EQ(names({"goals"}),
            (std::vector<std::string>{"goal_list", "goal_create", "goal_update_progress",
                                      "goal_update", "mentor_advice"}));
  EXPECT_EQ(
      names({"brain"}),
      (std::vector<std::string>{
          "memory_search", "memory_correct", "document_search", "document_links", "learning_list",
          "learning_why", "document_delete", "knowledge_graph_read", "knowledge_graph_write"}));
  // nullopt means no narrowing and gives all 43 tools, unlike a list without a match, which gives
  // none.
  EXPECT_EQ(offered_tools(program_tools(), executor, std::nullopt).size(), 43u);
}

// The names a task narrows its tools by are the front end's modules, in the order the domains
// first register under them.
TEST(ToolCatalogue, GroupsAreTheModulesTheFrontEndNames) {
  // A vector with a linear search, not a set, because the order in which groups first appear is
  // part of what is checked; a set would sort them.
  std::vector<std::string_view> groups;
  for (const ToolSpec& spec : program_tools().catalogue()) {
    const std::string_view group = program_tools().group_of(spec);
    if (std::ranges::find(groups, group) == groups.end()) {
      groups.push_back(group);
    }
  }
  EXPECT_EQ(groups, (std::vector<std::string_view>{"invoices", "commerce", "payouts", "banking",
                                                   "networking", "goals", "calendar", "trading",
                                                   "ranking", "brain", "settings", "programs"}));
}

TEST(EdgeToolList, CopiesEachDefinitionInOrderWithItsMembersSorted) {
  // find_tool is dereferenced unchecked, so both names used here must stay in the catalogue.
  const ToolDefinition pdf =
      make_tool_definition(program_tools(), *program_tools().find_tool("invoice_pdf"));
  const ToolDefinition list =
      make_tool_definition(program_tools(), *program_tools().find_tool("invoice_list"));
  // invoice_list opens the catalogue but is passed second, so its place at index 1 below shows
  // that the caller's order is kept.
  const Json tools = build_edge_model_input({pdf, list});
  ASSERT_EQ(tools.size(), 2u);
  // The written text is compared, not the values, so the order of the members counts too:
  // description, input_schema, name.
  EXPECT_EQ(
      tools[0].dump(),
      Json({{"description", pdf.description},
            {"input_schema", Json::parse(program_tools().find_tool("invoice_pdf")->input_schema)},
            {"name", "invoice_pdf"}})
          .dump());
  EXPECT_TRUE(tools[0].dump().starts_with(R"({"description":)"));
  EXPECT_EQ(tools[0]["input_schema"]["additionalProperties"], false);
  EXPECT_EQ(tools[1]["name"], "invoice_list");
  // No tools give an empty array, not null.
  EXPECT_EQ(build_edge_model_input({}), Json::array());
}

}  // namespace
}  // namespace mirevast::agent
