// What the gateway lets through: the schema subset with its German findings, the argument names
// no schema may admit, the confirmation rule with the customer's answers, and the operation ids
// that tie an approval and a repeated write to exactly one call.

#include <gtest/gtest.h>

#include <regex>

#include "assistant/agent/agent_error_commands.hpp"
#include "assistant/agent/calls/confirmation.hpp"
#include "assistant/agent/calls/gateway.hpp"
#include "assistant/agent/calls/schema_check.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "base/canonical_json.hpp"
#include "base/sha256.hpp"
#include "support/program_tools.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

// Renders the findings in the order the check reports them. The tests compare whole lists, so that
// order is part of what they hold fixed.
std::vector<std::string> findings(const Json& value, const Json& schema) {
  std::vector<std::string> texts;
  for (const ArgumentError& error : validate_against_schema(value, schema)) {
    texts.push_back(render_argument_error(error));
  }
  return texts;
}

// Missing and unknown names are reported first, the missing ones in the order of "required".
// Findings on the values follow by property name, which puts items ahead of name although the
// schema lists name first.
TEST(SchemaCheck, FindsEachKindOfMismatchWithItsPlace) {
  const Json schema = Json::parse(R"({"type":"object","additionalProperties":false,
    "required":["name","items"],
    "properties":{"name":{"type":"string","minLength":2,"maxLength":5},
                  "code":{"type":"string","pattern":"^[A-Z]{2}$"},
                  "kind":{"type":"string","enum":["a","b"]},
                  "items":{"type":"array","minItems":1,"maxItems":2,
                           "items":{"type":"object","properties":{"n":{"type":"integer","minimum":1,"maximum":9}}}},
                  "rate":{"type":"number"},"flag":{"type":"boolean"}}})");
  struct Case {
    const char* value;
    std::vector<std::string> expected;
  };
  // Lengths count characters and not bytes: "Äöüßx" takes nine bytes in UTF-8 but passes maxLength
  // 5. A list that is too long still has its entries checked, so the same case also reports
  // items[0].n for 0 and items[1].n for 10, with the place counted from zero.
  const std::vector<Case> cases{
      {R"({"name":"Ab","items":[{"n":3}],"code":"DE","rate":1.5,"flag":true,"kind":"a"})", {}},
      {R"({})", {"Pflichtangabe „name“ fehlt.", "Pflichtangabe „items“ fehlt."}},
      {R"({"name":"A","items":[]})",
       {"items: Mindestens 1 Eintrag/Einträge nötig.", "name: Mindestens 2 Zeichen."}},
      {R"({"name":"Äöüßx","items":[{"n":0},{"n":10},{"n":2}]})",
       {"items: Höchstens 2 Einträge erlaubt.", "items[0].n: Mindestens 1.",
        "items[1].n: Höchstens 9."}},
      {R"({"name":"Ab","items":[{"n":1.5}],"other":1})",
       {"Unbekanntes Argument „other“.", "items[0].n: Es wird eine ganze Zahl erwartet."}},
      // "$" is the end of the text: a trailing line break does not slip through.
      {"{\"name\":\"Ab\",\"items\":[{}],\"code\":\"DE\\n\"}",
       {"code: Entspricht nicht dem Muster ^[A-Z]{2}$."}},
      {R"({"name":"Ab","items":[{}],"kind":"c","flag":1,"rate":"1"})",
       {"flag: Es wird true oder false erwartet.", R"(kind: Erlaubt sind: "a", "b".)",
        "rate: Es wird eine Zahl erwartet."}},
      {R"([])", {"Es wird ein Objekt erwartet."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findings(Json::parse(c.value), schema), c.expected) << c.value;
  }
}

TEST(SchemaCheck, RefusesSchemasOutsideTheSubset) {
  // A keyword the check does not know is a finding of its own. Passing over it would let values
  // through that the schema meant to exclude.
  EXPECT_EQ(findings(Json("x"), Json::parse(R"({"type":"string","format":"date"})")),
            std::vector<std::string>{"Nicht unterstütztes Schema-Schlüsselwort „format“."});
  EXPECT_EQ(findings(Json("x"), Json::parse(R"({"type":"date"})")),
            std::vector<std::string>{"Unbekannter Typ „date“ im Schema."});
  // The type is required even when another keyword, here minLength, would suggest one.
  EXPECT_EQ(findings(Json("x"), Json::parse(R"({"minLength":1})")),
            std::vector<std::string>{"Das Schema nennt keinen Typ."});
  const auto broken = findings(Json("x"), Json::parse(R"({"type":"string","pattern":"(("})"));
  ASSERT_EQ(broken.size(), 1u);
  // What follows the colon describes the broken pattern in words this test does not rely on, so
  // only the start is compared.
  EXPECT_TRUE(broken[0].starts_with("Unlesbares Muster im Schema: ")) << broken[0];
}

TEST(SchemaCheck, NoSchemaAdmitsAnApprovalInTheArguments) {
  // With no properties and no ban on additional ones, this schema admits every name. The findings
  // below can therefore only come from the check on reserved names.
  const Json open = Json::parse(R"({"type":"object"})");
  const auto found = findings(Json{{"approved", true}, {"note", "x"}}, open);
  // One finding for two arguments: "note" passes, "approved" does not.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0],
            "Das Argument „approved“ ist eine Freigabe und wird nicht angenommen. Freigaben kommen "
            "aus dem Auftrag des Benutzers und aus gespeicherten Zustimmungen, nicht aus "
            "Werkzeugargumenten.");
  for (const char* name : {"confirm", "skip_confirmation", "as_user", "org_id", "access_token"}) {
    EXPECT_EQ(findings(Json{{name, 1}}, open).size(), 1u) << name;
  }
  // Capital letters do not get a reserved name past the check.
  EXPECT_EQ(findings(Json{{"Approved", 1}}, open).size(), 1u);
  // The whole name is compared, so a harmless one that merely resembles an approval stays usable.
  EXPECT_TRUE(findings(Json{{"approval_note", 1}}, open).empty());
}

TEST(SchemaCheck, CatalogueArgumentsAreCheckedByTheirToolsSchema) {
  RunState state = new_run_state({}, std::nullopt);
  // A missing argument can still be supplied, so the refusal asks for input. The unknown tool
  // further down fails outright, since no further detail would make it callable.
  const GatewayVerdict missing =
      check_tool_call(program_tools(), state, "c1", "invoice_pdf", Json::object(), {});
  const ToolOutcome outcome = refusal_outcome(missing);
  EXPECT_EQ(outcome.status, OutcomeStatus::needs_input);
  EXPECT_EQ(outcome.message, "Es fehlen noch Angaben: Pflichtangabe „invoice_id“ fehlt.");
  // A refused call costs no step. The count reaches 1 only with the admitted call at the end, so
  // check_tool_call itself does the counting, and it changes the state it is given.
  EXPECT_EQ(state.steps_used, 0u);

  const ToolOutcome unknown = refusal_outcome(
      check_tool_call(program_tools(), state, "c1", "invoice_delete", Json::object(), {}));
  EXPECT_EQ(unknown.status, OutcomeStatus::failed);
  EXPECT_EQ(unknown.message,
            "„invoice_delete“ ist kein Werkzeug dieses Produkts. Verfügbar sind nur die Werkzeuge "
            "dieser Runde.");
  EXPECT_TRUE(std::holds_alternative<verdict::Run>(
      check_tool_call(program_tools(), state, "c2", "invoice_list", Json::object(), {})));
  EXPECT_EQ(state.steps_used, 1u);
}

TEST(OperationIds, DependOnRunToolAndCanonicalArgumentsOnly) {
  const Json a =
      Json::parse(R"({"amount_cents":500,"description":"Miete","occurred_on":"2025-03-01"})");
  const Json reordered =
      Json::parse(R"({"occurred_on":"2025-03-01","description":"Miete","amount_cents":500})");
  EXPECT_EQ(arguments_digest(a), arguments_digest(reordered));
  // The digest is SHA-256 over the canonical text. That is where the independence from key order
  // comes from.
  EXPECT_EQ(arguments_digest(a), base::sha256_hex(base::canonical_json(a)));
  const std::string id = derive_operation_id("run-1-0", "payout_create", a);
  EXPECT_TRUE(std::regex_match(id, std::regex("op-[0-9a-f]{32}"))) << id;
  // The id is the first 32 of the 64 hex digits, taken over run, tool and arguments digest with
  // the control character 1F between them. The separator keeps the end of one part from being read
  // as the start of the next. In the literal, "\x1f" ends only because "p" is no hex digit: a tool
  // name starting with a to f would need the string split there.
  EXPECT_EQ(
      id,
      "op-" + base::sha256_hex("run-1-0\x1fpayout_create\x1f" + arguments_digest(a)).substr(0, 32));
  EXPECT_EQ(derive_operation_id("run-1-0", "payout_create", reordered), id);
  EXPECT_NE(derive_operation_id("run-1-1", "payout_create", a), id);
  // The tool name goes in as it stands: one trailing blank already makes another id.
  EXPECT_NE(derive_operation_id("run-1-0", "payout_create ", a), id);
  // 500 and 500.0 are different arguments.
  Json fractional = a;
  // The amounts are equal as numbers, but the canonical text keeps whole and fractional numbers
  // apart. An approval for one does not carry over to the other.
  fractional["amount_cents"] = 500.0;
  EXPECT_NE(derive_operation_id("run-1-0", "payout_create", fractional), id);
}

ConfirmationInput answer(std::string id, std::string tool, Json arguments, Decision decision) {
  return {std::move(id), std::move(tool), std::move(arguments), decision};
}

TEST(ConfirmationRule, AnApprovalHoldsForExactlyTheCallOfTheRoundThatWasShown) {
  const Json a =
      Json{{"amount_cents", 500}, {"description", "Miete"}, {"occurred_on", "2025-03-01"}};
  // The same tool with only the amount changed, so the cases can tell an approval of the right
  // call from one for a very similar call beside it.
  Json b = a;
  b["amount_cents"] = 900;
  // The round as it was stored when the customer was asked. Approvals are measured against these
  // two calls and not against what an answer claims.
  const PendingRound round{
      {{"c1", "payout_create", a}, {"c2", "payout_create", b}}, {}, {"c1", "c2"}, {}};
  // The answers are what the customer sent, while call_id and arguments are the call now about to
  // run. The tool is payout_create in every case.
  struct Case {
    const char* what;
    std::vector<ConfirmationInput> answers;
    const char* call_id;
    Json arguments;
    ConfirmationVerdict::Kind expected;
  };
  using Kind = ConfirmationVerdict::Kind;
  // The last answer for an id wins, so approve then decline still has to ask, and the reverse
  // order is allowed. An approval with the right id but another amount or tool is reported as
  // arguments_changed and not as a missing answer. The id c9 is not in the round, so its approval
  // counts for nothing although tool and arguments would fit.
  const std::vector<Case> cases{
      {"approved as shown",
       {answer("c1", "payout_create", a, Decision::approve)},
       "c1",
       a,
       Kind::allowed},
      {"no answer", {}, "c1", a, Kind::needs_confirmation},
      {"approval of another call",
       {answer("c2", "payout_create", b, Decision::approve)},
       "c1",
       a,
       Kind::needs_confirmation},
      {"approve, then decline",
       {answer("c1", "payout_create", a, Decision::approve),
        answer("c1", "payout_create", a, Decision::decline)},
       "c1",
       a,
       Kind::needs_confirmation},
      {"decline, then approve",
       {answer("c1", "payout_create", a, Decision::decline),
        answer("c1", "payout_create", a, Decision::approve)},
       "c1",
       a,
       Kind::allowed},
      {"shown other arguments",
       {answer("c1", "payout_create", b, Decision::approve)},
       "c1",
       a,
       Kind::arguments_changed},
      {"shown another tool",
       {answer("c1", "payout_update", a, Decision::approve)},
       "c1",
       a,
       Kind::arguments_changed},
      {"an id the round does not hold",
       {answer("c9", "payout_create", a, Decision::approve)},
       "c9",
       a,
       Kind::needs_confirmation},
  };
  for (const Case& c : cases) {
    // The typed text is empty here, so the outcome depends on the answers and the stored round
    // alone.
    const ConfirmationSet set = build_run_decisions(c.answers, "", round);
    EXPECT_EQ(
        check_call_confirmation(program_tools(), c.call_id, "payout_create", c.arguments, set).kind,
        c.expected)
        << c.what;
  }
  // Reads and low writes need nobody's word.
  EXPECT_EQ(check_call_confirmation(program_tools(), "c5", "invoice_list", {}, {}).kind,
            Kind::allowed);
  // Without a stored round nothing is approved.
  const ConfirmationSet none =
      build_run_decisions({answer("c1", "payout_create", a, Decision::approve)}, "", std::nullopt);
  // The decision itself is still recorded, but it becomes an approval only through a round that
  // shows what it was given for.
  EXPECT_TRUE(none.approvals.empty());
  EXPECT_EQ(none.decisions.at("c1"), Decision::approve);
}

TEST(ConfirmationRule, AnApprovalWithTypedTextIsRefusedAsAWhole) {
  // The arguments stay empty because this rule looks only at the typed text and the kind of
  // decision.
  const std::vector<ConfirmationInput> approve{
      answer("c1", "payout_create", {}, Decision::approve)};
  const std::vector<ConfirmationInput> revise{answer("c1", "payout_create", {}, Decision::revise)};
  ASSERT_TRUE(refuse_amended_approval("bitte", approve));
  EXPECT_EQ(to_failure(*refuse_amended_approval("bitte", approve)).message,
            "Eine Freigabe gilt für genau die gezeigten Angaben. Mit einer Ergänzung ist das ein "
            "Änderungswunsch — bitte „Ändern“ wählen, damit die Aktion mit den neuen Werten neu "
            "vorgeschlagen wird.");
  // Blanks, tabs and line breaks alone do not count as an addition, so the approval stands.
  EXPECT_FALSE(refuse_amended_approval(" \t\n", approve));
  // For a change request the typed text is the very point, so it is let through.
  EXPECT_FALSE(refuse_amended_approval("lieber 400", revise));
  // The note keeps its surrounding blanks. Text made of blanks alone gives no note at all, which
  // differs from an empty one.
  EXPECT_EQ(build_run_decisions(revise, "  lieber 400 ", std::nullopt).note, "  lieber 400 ");
  EXPECT_EQ(build_run_decisions(revise, "   ", std::nullopt).note, std::nullopt);
}

}  // namespace
}  // namespace mirevast::agent
