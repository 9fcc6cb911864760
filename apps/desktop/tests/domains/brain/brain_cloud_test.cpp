// The brain graph's request frame against a small loopback server: what counts as success for a
// count and a remote function, how a Content-Range total is read, how the backend guard's
// refusal is worded, and which addresses may carry the token at all.

#include "domains/brain/brain_cloud.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utf8.hpp"
#include "domains/brain/brain_error.hpp"
#include "domains/brain/brain_node.hpp"
#include "domains/brain/hub_catalogue.hpp"
#include "domains/brain/hub_order.hpp"
#include "domains/brain/hub_summaries.hpp"
#include "support/hosted/row_range_server.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::brain {
namespace {

// Every GET and POST answered with the status, Content-Range and body the test set; the
// stand-in's server, since plain cpp-httplib answers 416 to the row range "0-0" itself.
class ScriptedBackend {
 public:
  // The handlers reach status_, range_ and body_ through this and only when a request arrives.
  // That matters because server_ is declared before those members and is therefore initialised
  // first, so no request may be sent until the constructor has returned.
  ScriptedBackend(int status, std::string range, std::string body)
      : server_(
            [this](httplib::Server& routes) {
              auto answer = [this](const httplib::Request& request, httplib::Response& response) {
                // The target is the path with its query string, still percent-encoded, so a test
                // can check the exact text that was sent.
                targets.push_back(request.target);
                response.status = status_;
                // An empty range leaves the header out altogether, which is different from sending
                // it empty; the case for a missing header needs this.
                if (!range_.empty()) {
                  response.set_header("Content-Range", range_);
                }
                response.set_content(body_, "application/json");
              };
              // The pattern matches any path, so a request to the wrong address is answered as
              // well. Only the checks on targets notice it.
              routes.Get(".*", answer);
              routes.Post(".*", answer);
            },
            0, std::make_unique<testing::hosted::RowRangeServer>()),
        status_(status),
        range_(std::move(range)),
        body_(std::move(body)) {}

  BrainCloudContext context() const { return {{true, server_.url("/"), "key", ""}, "token"}; }

  std::vector<std::string> targets;

 private:
  testing::LocalHttpServer server_;
  int status_;
  std::string range_;
  std::string body_;
};

// Folds success and failure into one text, so that a single comparison covers the number, the
// wording and the detail. The conditional binds weaker than +, so the whole joined text belongs to
// the failure branch.
std::string outcome_text(const BrainResult<std::int64_t>& result) {
  return result ? std::to_string(*result) : describe(result.error()) + "|" + result.error().detail;
}

TEST(BrainCloudFrame, ACountTakesOnly2xxAndReadsTheTotalOfAnEmptyRange) {
  struct Case {
    int status;
    std::string range;
    std::string expected;
  };
  // The total is what follows the slash, and a value without a slash is taken whole. A leading
  // plus is accepted, but a star is not a total. 416 counts as success because a table with no
  // rows cannot satisfy the range 0-0, and its header still names the total. 302 and 500 fail even
  // though their header is readable, with the body as detail.
  const Case cases[] = {
      {200, "0-0/42", "42"},
      {206, "0-0/+7", "7"},
      {200, "*/0", "0"},
      {416, "*/0", "0"},
      {416, "*/5", "5"},
      {200, "42", "42"},
      {200, "0-0/*", "Unerwartete Antwort vom Cloud-Dienst.|malformed Content-Range header: 0-0/*"},
      {200, "", "Unerwartete Antwort vom Cloud-Dienst.|response missing Content-Range header"},
      {302, "0-0/9", "Unerwartete Antwort vom Cloud-Dienst.|moved"},
      {500, "0-0/9", "Unerwartete Antwort vom Cloud-Dienst.|moved"},
  };
  for (const Case& c : cases) {
    // A new server for each case keeps targets down to that case's request. The body is not JSON,
    // so the successful cases also show that the count comes from the header alone.
    ScriptedBackend backend(c.status, c.range, "moved");
    EXPECT_EQ(outcome_text(count_cloud_rows(backend.context(), "o1", "memories", "type=eq.fact")),
              c.expected)
        << c.status << " " << c.range;
    ASSERT_EQ(backend.targets.size(), 1u);
    // The caller's filter is appended after the organisation filter, so it can narrow the rows but
    // does not replace the restriction to o1.
    EXPECT_EQ(backend.targets[0], "/rest/v1/memories?select=id&organization_id=eq.o1&type=eq.fact");
  }
}

TEST(BrainCloudFrame, ARemoteFunctionSucceedsOnlyWith2xxAndWordsTheGuardsRefusal) {
  struct Case {
    int status;
    std::string body;
    std::string expected;
  };
  // With a 2xx status the body is not judged, so text that is not JSON still succeeds. The guard's
  // marker counts only in a failed answer, in lower case: at 302 it changes nothing. Behind the
  // marker, the credentials message gets its own wording and another reason gets the general
  // refusal.
  const Case cases[] = {
      {204, "", "ok"},
      {201, "anything", "ok"},
      {302, "brain_guard", "Unerwartete Antwort vom Cloud-Dienst."},
      {400, R"({"message":"brain_guard: credentials are never stored"})",
       std::string(kCredentialRefusal)},
      {400, R"({"message":"brain_guard: too long"})",
       "Dieser Eintrag wurde beim Speichern abgelehnt."},
      {400, R"({"message":"BRAIN_GUARD"})", "Unerwartete Antwort vom Cloud-Dienst."},
  };
  for (const Case& c : cases) {
    ScriptedBackend backend(c.status, "", c.body);
    const auto answer = call_brain_rpc(backend.context(), "create_brain_node", Json::object());
    EXPECT_EQ(answer ? "ok" : describe(answer.error()), c.expected) << c.status << " " << c.body;
    // Comparing the whole vector checks three things at once: one request, the function's path,
    // and no query string.
    EXPECT_EQ(backend.targets, std::vector<std::string>{"/rest/v1/rpc/create_brain_node"});
  }
  // size() counts bytes, not characters, so an umlaut counts twice. An edit that changes the byte
  // length of the wording fails here.
  EXPECT_EQ(kCredentialRefusal.size(), 191u);
}

TEST(BrainCloudFrame, TheTokenTravelsOnlyOverHttpsOrToThisMachine) {
  const std::pair<std::string, bool> addresses[] = {
      {"https://project.example.test", true}, {"http://127.0.0.1:9", true},
      {"http://localhost:9///", true},        {"http://project.example.test", false},
      {"http://user@127.0.0.1:9", false},     {"   ", false},
      {"project.example.test", false},
  };
  for (const auto& [address, allowed] : addresses) {
    const BrainCloudContext context{{true, address, "key", ""}, "token"};
    EXPECT_EQ(check_configured(context).has_value(), allowed) << address;
  }
  // The address alone would pass, so the refusal comes from the key: two spaces count as no key.
  const BrainCloudContext keyless{{true, "https://project.example.test", "  ", ""}, "token"};
  EXPECT_EQ(describe(check_configured(keyless).error()),
            "Cloud-Verbindung ist nicht konfiguriert.");
}

TEST(BrainGraphErrors, TheLogTextCarriesTheBodyRedactedAndCut) {
  const std::string body = R"({"message":"sk_live_abcdefgh123 )" + std::string(400, 'x') + "\"}";
  const std::string logged = log_text(unexpected_answer(body));
  EXPECT_TRUE(
      logged.starts_with(R"(Unerwartete Antwort vom Cloud-Dienst: {"message":"[redacted] x)"))
      << logged;
  // The prefix is pure ASCII, so its byte size equals its character count. The 301 are 300
  // characters of body and the ellipsis. Redaction has to come before the cut: it shortens 19
  // characters to 10, so cutting first would leave a shorter text.
  EXPECT_EQ(base::utf8_length(logged),
            std::string_view("Unerwartete Antwort vom Cloud-Dienst: ").size() + 301);
  EXPECT_TRUE(logged.ends_with("x…"));
  EXPECT_EQ(log_text({BrainGraphError::Kind::unreachable, "connection refused"}),
            "Cloud nicht erreichbar: connection refused");
  // Without a detail the sentence ends in a full stop instead of a colon with nothing behind it.
  EXPECT_EQ(log_text(unexpected_answer("")), "Unerwartete Antwort vom Cloud-Dienst.");
  EXPECT_EQ(log_text(refused_value("Unbekannter Bereich „x“.")),
            "Unerwartete Antwort vom Cloud-Dienst: Unbekannter Bereich „x“.");
  EXPECT_EQ(log_text(not_configured()), "Cloud-Verbindung ist nicht konfiguriert.");
}

TEST(BrainCatalogue, LookupsAreExactAndFollowTheHubOrder) {
  ASSERT_EQ(brain_hubs().size(), kBrainHubOrder.size());
  for (std::size_t i = 0; i < kBrainHubOrder.size(); ++i) {
    EXPECT_EQ(brain_hubs()[i].name, kBrainHubOrder[i]);
  }
  EXPECT_NE(find_brain_hub("history"), nullptr);
  for (const char* name : {"History", " history", "historys", ""}) {
    EXPECT_EQ(find_brain_hub(name), nullptr) << name;
  }
  EXPECT_EQ(hub_clusters("patterns").size(), 1u);
  EXPECT_TRUE(hub_clusters("commerce").empty());
  // An unknown table gets a fallback instead of an error: id as the label column and no time
  // column.
  EXPECT_EQ(source_table_columns("unknown_table").label_column, "id");
  EXPECT_FALSE(source_table_columns("unknown_table").time_column);
  EXPECT_TRUE(is_brain_relation_type("RELATED_TO"));
  EXPECT_FALSE(is_brain_relation_type("related_to"));
  EXPECT_FALSE(is_brain_relation_type("RELATED_TO "));
  // Only payouts and people are added, 3 + 2 = 5. The relationships hub counts edges, not nodes,
  // and nope is not in the catalogue.
  const std::vector<HubSummary> summaries = {{"payouts", "", "", 3},
                                             {"relationships", "", "", 4},
                                             {"nope", "", "", 9},
                                             {"people", "", "", 2}};
  EXPECT_EQ(sum_hub_node_counts(summaries), 5);
}

TEST(BrainNodeRecord, BusinessRowsNeverFailAndLabelsAreCut) {
  const std::string long_label(121, 'x');
  // The limit is 120 characters: 120 stay whole, while 121 become 117 and an ellipsis. Text is
  // trimmed, other scalars are written out, and blank, null or array values become a dash.
  const std::pair<Json, std::string> labels[] = {
      {Json(std::string(120, 'y')), std::string(120, 'y')},
      {Json(long_label), std::string(117, 'x') + "…"},
      {Json("  Miete  "), "Miete"},
      {Json("   "), "—"},
      {Json(nullptr), "—"},
      {Json(true), "true"},
      {Json(42), "42"},
      {Json::array(), "—"},
  };
  for (const auto& [value, expected] : labels) {
    EXPECT_EQ(source_label_text(&value), expected) << value.dump();
  }
  // A null pointer, unlike the JSON null above, stands for a row without the field; both give the
  // dash.
  EXPECT_EQ(source_label_text(nullptr), "—");

  const auto memories = source_table_columns("memories");
  const Json pending{
      {"id", "m1"}, {"content", "x"}, {"validation_status", "pending"}, {"type", "fact"}};
  // A pending memory is classed as ai_inferred, and its type column becomes the node type. Rows
  // from a source table are not editable.
  const BrainNode node =
      brain_node_from_source_row(pending, "knowledge", std::nullopt, "memories", memories);
  EXPECT_EQ(node.confidence_class, "ai_inferred");
  EXPECT_EQ(node.node_type, "fact");
  EXPECT_EQ(
      brain_node_json(node).dump(),
      R"({"id":"m1","hub":"knowledge","cluster":null,"nodeType":"fact","label":"x",)"
      R"("summary":null,"refTable":"memories","refId":"m1","status":"active",)"
      R"("confidenceClass":"ai_inferred","createdAt":null,"updatedAt":null,"editable":false})");
  // The id is a number and the label is absent, yet the row still becomes a node: the id turns
  // empty, the label becomes a dash, and the type falls back to payouts.
  const Json payout{{"id", 7}, {"validation_status", "confirmed"}};
  const BrainNode odd = brain_node_from_source_row(payout, "payouts", "c", "payouts",
                                                   source_table_columns("payouts"));
  EXPECT_EQ(odd.id, "");
  EXPECT_EQ(odd.label, "—");
  EXPECT_EQ(odd.node_type, "payouts");
  EXPECT_EQ(odd.confidence_class, "system_observed");
  EXPECT_EQ(odd.cluster, "c");
}

TEST(BrainClusters, ValuesGroupByteForByteInByteOrder) {
  // Upper case sorts before lower case in byte order, so the groups are B, a, b, and the two b
  // values form one group with count 2.
  const auto clusters = group_clusters("people", {"b", "B", "a", "b"});
  ASSERT_EQ(clusters.size(), 3u);
  EXPECT_EQ(cluster_summary_json(clusters[0]).dump(),
            R"({"hub":"people","id":"B","label":"B","count":1})");
  EXPECT_EQ(clusters[1].id, "a");
  EXPECT_EQ(clusters[2].count, 2);
}

}  // namespace
}  // namespace mirevast::brain
