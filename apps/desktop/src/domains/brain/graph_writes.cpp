/*
 * Turns each change to the brain graph into one remote call. The public functions hand write a
 * remote function's name, a check to run first and a builder for the JSON arguments, and write
 * takes them through a fixed sequence that stops at the first error. The two link functions go
 * through link_call, which treats them alike except for the check of the relation type. Nothing is
 * kept between calls, and success carries no value, so a caller that wants to see the result has
 * to read the graph again.
 */
#include "domains/brain/graph_writes.hpp"

#include <algorithm>

#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "domains/brain/hub_catalogue.hpp"

namespace mirevast::brain {

namespace {

// The match is exact and case-sensitive: "hypothesis" is accepted, "Hypothesis" is not.
bool is_confidence_class(std::string_view name) {
  return std::find(kConfidenceClasses.begin(), kConfidenceClasses.end(), name) !=
         kConfidenceClasses.end();
}

// A node filed under a hub the catalogue lacks, or under the relationships hub, would be
// stored where no listing ever shows it.
BrainResult<void> check_node_hub(std::string_view hub) {
  const BrainHub* found = find_brain_hub(hub);
  // The null test has to come first, because the second test reads through the pointer.
  // "relationships" is refused here although the catalogue lists it, while a table hub such as
  // "goals" passes.
  if (found == nullptr || found->source == HubSource::edges) {
    return std::unexpected(refused_value("Unbekannter Bereich „" + base::echoed_value(hub) + "“."));
  }
  return {};
}

// The configured check, the caller's own checks, the organisation, then the one call.
template <typename Check, typename Body>
BrainResult<void> write(const BrainCloudContext& context, std::string_view function, Check check,
                        Body body) {
  MIREVAST_TRY(check_configured(context));
  // The caller's check runs before the organisation is looked up, so a refused value ends the
  // write with nothing sent by call_brain_rpc. The body can only be built after the lookup, since
  // its org_id is the lookup's result.
  MIREVAST_TRY(check());
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  MIREVAST_TRY(call_brain_rpc(context, function, body(organization_id)));
  return {};
}

// Fills the check parameter for changes whose values are sent without a test, since write runs
// whatever check it is given.
BrainResult<void> no_check() {
  return {};
}

// Drawing and removing a link take the same four arguments, so only the function name and the flag
// vary. The lambdas capture by reference, which holds because write calls both of them before it
// returns.
BrainResult<void> link_call(const BrainCloudContext& context, std::string_view function,
                            const BrainLink& link, bool known_type_only) {
  return write(
      context, function,
      [&]() -> BrainResult<void> {
        // With the flag set, "PART_OF" goes on and "KNOWS" is refused; with it clear, both are
        // sent.
        if (known_type_only && !is_brain_relation_type(link.relation_type)) {
          return std::unexpected(refused_value("Unbekannte Beziehungsart „" +
                                               base::echoed_value(link.relation_type) + "“."));
        }
        return {};
      },
      [&](const std::string& organization_id) {
        return Json{{"org_id", organization_id},
                    {"p_from_node_id", link.from_node_id},
                    {"p_relation_type", link.relation_type},
                    {"p_to_node_id", link.to_node_id}};
      });
}

}  // namespace

BrainResult<void> create_cloud_brain_node(const BrainCloudContext& context,
                                          const NewBrainNode& node) {
  // The default is filled in before the check, so a given class and the default take the same
  // path. An empty string counts as given and is refused, because the list does not contain it.
  const std::string confidence =
      node.confidence_class.value_or(std::string(kDefaultConfidenceClass));
  return write(
      context, "create_brain_node",
      [&]() -> BrainResult<void> {
        // The class is tested before the hub, so a node with both wrong is reported for its class
        // alone.
        if (!is_confidence_class(confidence)) {
          return std::unexpected(refused_value("Unbekannte Sicherheitsstufe „" +
                                               base::echoed_value(confidence) + "“."));
        }
        return check_node_hub(node.hub);
      },
      [&](const std::string& organization_id) {
        return Json{{"org_id", organization_id},     {"p_confidence_class", confidence},
                    {"p_domain", node.hub},          {"p_label", node.label},
                    {"p_node_type", node.node_type}, {"p_summary", or_null(node.summary)}};
      });
}

BrainResult<void> update_cloud_brain_node(const BrainCloudContext& context,
                                          std::string_view node_id, std::string_view label,
                                          const std::optional<std::string>& summary) {
  return write(context, "update_brain_node", no_check, [&](const std::string& organization_id) {
    // Label and summary both go out with each update. An absent summary is still sent, through
    // or_null, rather than left out of the arguments.
    return Json{{"org_id", organization_id},
                {"p_label", label},
                {"p_node_id", node_id},
                {"p_summary", or_null(summary)}};
  });
}

BrainResult<void> supersede_cloud_brain_node(const BrainCloudContext& context,
                                             std::string_view old_node_id, std::string_view label,
                                             const std::optional<std::string>& summary) {
  return write(context, "supersede_brain_node", no_check, [&](const std::string& organization_id) {
    // The class of the replaced node is not looked up: correcting an "ai_inferred" node sends
    // "user_confirmed" for the new version.
    return Json{{"org_id", organization_id},
                {"p_confidence_class", kDefaultConfidenceClass},
                {"p_label", label},
                {"p_old_node_id", old_node_id},
                {"p_summary", or_null(summary)}};
  });
}

BrainResult<void> delete_cloud_brain_node(const BrainCloudContext& context,
                                          std::string_view node_id, bool hard) {
  return write(context, "delete_brain_node", no_check, [&](const std::string& organization_id) {
    // The flag is handed on as given; nothing on this side acts on it.
    return Json{{"org_id", organization_id}, {"p_hard", hard}, {"p_node_id", node_id}};
  });
}

BrainResult<void> link_cloud_brain_nodes(const BrainCloudContext& context, const BrainLink& link) {
  return link_call(context, "link_knowledge_nodes", link, true);
}

BrainResult<void> unlink_cloud_brain_nodes(const BrainCloudContext& context,
                                           const BrainLink& link) {
  return link_call(context, "unlink_brain_nodes", link, false);
}

BrainResult<void> review_cloud_hypothesis(const BrainCloudContext& context,
                                          std::string_view pattern_id, std::string_view decision) {
  return write(
      context, "review_learned_pattern",
      [&]() -> BrainResult<void> {
        // Compared exactly, so "Confirmed" or an empty decision is refused before the organisation
        // is looked up.
        if (decision != "confirmed" && decision != "rejected") {
          return std::unexpected(
              refused_value("Die Entscheidung muss „confirmed“ oder „rejected“ sein, nicht „" +
                            base::echoed_value(decision) + "“."));
        }
        return {};
      },
      [&](const std::string& organization_id) {
        return Json{
            {"org_id", organization_id}, {"p_decision", decision}, {"p_pattern_id", pattern_id}};
      });
}

}  // namespace mirevast::brain
