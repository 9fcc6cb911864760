/*
 * Reads the organisation's pending patterns in one listing and turns them into JSON for display.
 * The row form names the database columns in snake case, while the JSON uses camel case, so a new
 * field has to be added to the struct, the form, the select list and the JSON.
 */
#include "domains/brain/hypotheses.hpp"

#include "base/try.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::brain {

namespace {

// The hypothesis and the creation time use the optional form, so they may be absent; the other
// fields are read as required text.
const base::RecordForm<BrainHypothesis>& hypothesis_row_form() {
  using base::json_only_field;
  using Row = BrainHypothesis;
  static const base::RecordForm<Row> form{
      "BrainHypothesisRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("pattern_type", &Row::pattern_type, base::TextForm{}),
       json_only_field("description", &Row::description, base::TextForm{}),
       json_only_field("hypothesis", &Row::hypothesis, base::OptionalTextForm{}),
       json_only_field("source", &Row::source, base::TextForm{}),
       json_only_field("status", &Row::status, base::TextForm{}),
       json_only_field("created_at", &Row::created_at, base::OptionalTextForm{})}};
  return form;
}

}  // namespace

Json brain_hypothesis_json(const BrainHypothesis& hypothesis) {
  return Json{{"id", hypothesis.id},
              {"patternType", hypothesis.pattern_type},
              {"description", hypothesis.description},
              {"hypothesis", or_null(hypothesis.hypothesis)},
              {"source", hypothesis.source},
              {"status", hypothesis.status},
              {"createdAt", or_null(hypothesis.created_at)}};
}

BrainResult<std::vector<BrainHypothesis>> list_cloud_hypotheses(const BrainCloudContext& context) {
  MIREVAST_TRY(check_configured(context));
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  // The descending order matters together with the cap: with 250 pending patterns, the 200 newest
  // are returned and the 50 oldest left out.
  return get_every_brain_row(
      context,
      "/rest/v1/learned_patterns?select=id,pattern_type,description,hypothesis,source,status,"
      "created_at&" +
          cloud::eq_filter("organization_id", organization_id) +
          "&status=eq.pending_confirmation&order=created_at.desc",
      hypothesis_row_form(), {.most = kHypothesisRows});
}

}  // namespace mirevast::brain
