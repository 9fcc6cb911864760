/*
 * Exposes the brain graph as named commands. A handler that needs the backend reads its arguments,
 * then hands a callable to read_or_null or written, which fetch the signed-in context, run the
 * callable with it and turn the result into JSON or a failure. Because arguments come first, a
 * malformed call is refused even when nobody is signed in. The relation types and the query plan
 * need no context and answer directly. register_brain_commands ties each handler to its name.
 */
#include "domains/brain/brain_commands.hpp"

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "base/list_window.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "domains/brain/brain_error_commands.hpp"
#include "domains/brain/constellation.hpp"
#include "domains/brain/graph_search.hpp"
#include "domains/brain/graph_writes.hpp"
#include "domains/brain/hypotheses.hpp"
#include "domains/brain/node_listing.hpp"
#include "domains/brain/query_plan.hpp"

namespace mirevast::brain {

namespace {

constexpr auto kOwner = commands::Subsystem::brain;

// The prologue: none while nobody is signed in.
commands::Arg<std::optional<BrainCloudContext>> brain_cloud(const commands::Call& call) {
  MIREVAST_TRY(auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return std::nullopt;
  }
  // The token is copied into a string of its own, since view() refers to the session, which ends
  // with this function.
  return BrainCloudContext{std::move(cloud->settings),
                           std::string(cloud->session.access_token.view())};
}

// Bridges the brain's error type to the one commands return, so that handlers can pass brain
// errors on with MIREVAST_TRY. For void there is no value to move out, hence the separate branch.
template <typename T>
commands::Arg<T> checked(BrainResult<T> result) {
  if (!result) {
    return std::unexpected(commands::Failure(to_failure(result.error())));
  }
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// Reads an optional number that must not be negative. A missing one gives the fallback, while 0 is
// taken as given.
commands::Arg<std::uint64_t> count_argument(const commands::Call& call, std::string_view key,
                                            std::uint64_t fallback) {
  MIREVAST_TRY(const auto given, commands::optional_int(call, key));
  if (!given) {
    return fallback;
  }
  // Checked before the cast: -1 would otherwise turn into 18446744073709551615.
  if (*given < 0) {
    return std::unexpected(
        commands::Failure::text(commands::argument_refusal(key, commands::ArgFault::out_of_range)));
  }
  return static_cast<std::uint64_t>(*given);
}

// A read: null while nobody is signed in, else its result as JSON.
template <typename Read, typename ToJson>
commands::Outcome read_or_null(const commands::Call& call, Read read, ToJson to_json) {
  MIREVAST_TRY(const auto context, brain_cloud(call));
  if (!context) {
    return Json(nullptr);
  }
  // The read runs only once a context exists, and its error ends the command, so a failed read is
  // not mistaken for the signed-out null.
  MIREVAST_TRY(const auto result, checked(read(*context)));
  return to_json(result);
}

// Lifts a converter for one item to one for a whole list. The converter is captured by copy
// because the returned lambda outlives this call's parameter.
template <typename ToJson>
auto as_array(ToJson to_json) {
  return [to_json](const auto& items) { return json_list(items, to_json); };
}

commands::Outcome list_hubs_command(commands::Call& call) {
  return read_or_null(call, list_hub_summaries, as_array(hub_summary_json));
}

commands::Outcome list_clusters_command(commands::Call& call) {
  MIREVAST_TRY(const std::string hub, commands::required_text(call, "hub"));
  // Capturing by reference works here and in the handlers below because read_or_null and written
  // call the lambda before they return.
  return read_or_null(
      call, [&](const BrainCloudContext& context) { return list_hub_clusters(context, hub); },
      as_array(cluster_summary_json));
}

// Given a limit, the page with the hub's total ({"items", "total", "offset", "limit"}, the limit
// as clamped); without one, the first entries as a plain list, as before.
commands::Outcome list_nodes_command(commands::Call& call) {
  MIREVAST_TRY(const std::string hub, commands::required_text(call, "hub"));
  MIREVAST_TRY(const auto cluster, commands::optional_text(call, "cluster"));
  // Read apart from count_argument, which hides whether the limit was given: that alone decides
  // the form of the answer. A limit of 0 still asks for a page, and an offset without a limit is
  // passed on for the plain list.
  MIREVAST_TRY(const auto paged, commands::optional_int(call, "limit"));
  MIREVAST_TRY(const std::uint64_t limit, count_argument(call, "limit", kDefaultNodePage));
  MIREVAST_TRY(const std::uint64_t offset, count_argument(call, "offset", 0));
  const NodeWindow window{limit, offset};
  if (!paged) {
    return read_or_null(
        call,
        [&](const BrainCloudContext& context) {
          return list_cloud_brain_nodes(context, hub, cluster, limit, offset);
        },
        as_array(brain_node_json));
  }
  return read_or_null(
      call,
      [&](const BrainCloudContext& context) {
        return list_cloud_brain_node_page(context, hub, cluster, window);
      },
      [&](const NodePage& page) {
        // The total comes from the page that was read, while offset and limit come from the
        // window. The items are written out as text first and the page's other fields are put
        // around them.
        const base::ListPageText text{json_list(page.nodes, brain_node_json).dump(), page.total};
        return base::prewritten_json(
            base::page_answer_text(text, {.offset = window.offset, .limit = window.page()}));
      });
}

commands::Outcome constellation_command(commands::Call& call) {
  return read_or_null(call, build_constellation, constellation_json);
}

commands::Outcome search_command(commands::Call& call) {
  MIREVAST_TRY(const std::string query, commands::required_text(call, "query"));
  MIREVAST_TRY(const std::uint64_t limit, count_argument(call, "limit", kDefaultSearchLimit));
  return read_or_null(
      call,
      [&](const BrainCloudContext& context) {
        return search_cloud_brain_nodes(context, query, limit);
      },
      as_array(brain_node_json));
}

commands::Outcome node_relationships_command(commands::Call& call) {
  MIREVAST_TRY(const std::string node_id, commands::required_text(call, "nodeId"));
  return read_or_null(
      call,
      [&](const BrainCloudContext& context) {
        return list_cloud_node_relationships(context, node_id);
      },
      as_array(node_relationship_json));
}

commands::Outcome list_hypotheses_command(commands::Call& call) {
  return read_or_null(call, list_cloud_hypotheses, as_array(brain_hypothesis_json));
}

// A write: false while nobody is signed in, true once the backend accepted it.
template <typename Write>
commands::Outcome written(const commands::Call& call, Write write) {
  MIREVAST_TRY(const auto context, brain_cloud(call));
  if (!context) {
    return Json(false);
  }
  // A refused or failed write ends here as a failure, so false means only that nobody is signed in
  // and nothing was sent.
  MIREVAST_TRY(checked(write(*context)));
  return Json(true);
}

commands::Outcome create_node_command(commands::Call& call) {
  NewBrainNode node;
  // These assign to fields of an existing object instead of declaring variables. The first bad
  // argument ends the command, so a half-filled node is not sent.
  MIREVAST_TRY(node.hub, commands::required_text(call, "hub"));
  MIREVAST_TRY(node.node_type, commands::required_text(call, "nodeType"));
  MIREVAST_TRY(node.label, commands::required_text(call, "label"));
  MIREVAST_TRY(node.summary, commands::optional_text(call, "summary"));
  MIREVAST_TRY(node.confidence_class, commands::optional_text(call, "confidenceClass"));
  return written(call, [&](const BrainCloudContext& context) {
    return create_cloud_brain_node(context, node);
  });
}

commands::Outcome update_node_command(commands::Call& call) {
  MIREVAST_TRY(const std::string node_id, commands::required_text(call, "nodeId"));
  // The label is needed even to change only the summary, which may be left out.
  MIREVAST_TRY(const std::string label, commands::required_text(call, "label"));
  MIREVAST_TRY(const auto summary, commands::optional_text(call, "summary"));
  return written(call, [&](const BrainCloudContext& context) {
    return update_cloud_brain_node(context, node_id, label, summary);
  });
}

commands::Outcome supersede_node_command(commands::Call& call) {
  MIREVAST_TRY(const std::string node_id, commands::required_text(call, "nodeId"));
  MIREVAST_TRY(const std::string label, commands::required_text(call, "label"));
  MIREVAST_TRY(const auto summary, commands::optional_text(call, "summary"));
  return written(call, [&](const BrainCloudContext& context) {
    return supersede_cloud_brain_node(context, node_id, label, summary);
  });
}

commands::Outcome delete_node_command(commands::Call& call) {
  MIREVAST_TRY(const std::string node_id, commands::required_text(call, "nodeId"));
  MIREVAST_TRY(const auto hard, commands::optional_bool(call, "hard"));
  return written(call, [&](const BrainCloudContext& context) {
    // A hard delete has to be asked for: a missing flag counts as false.
    return delete_cloud_brain_node(context, node_id, hard.value_or(false));
  });
}

// Shared by linking and unlinking, so both name a link by the same three parts. All three are
// required, so a link cannot be removed by naming its two nodes alone.
commands::Arg<BrainLink> link_arguments(const commands::Call& call) {
  BrainLink link;
  MIREVAST_TRY(link.from_node_id, commands::required_text(call, "fromNodeId"));
  MIREVAST_TRY(link.to_node_id, commands::required_text(call, "toNodeId"));
  MIREVAST_TRY(link.relation_type, commands::required_text(call, "relationType"));
  return link;
}

commands::Outcome link_nodes_command(commands::Call& call) {
  MIREVAST_TRY(const BrainLink link, link_arguments(call));
  return written(call, [&](const BrainCloudContext& context) {
    return link_cloud_brain_nodes(context, link);
  });
}

commands::Outcome unlink_nodes_command(commands::Call& call) {
  MIREVAST_TRY(const BrainLink link, link_arguments(call));
  return written(call, [&](const BrainCloudContext& context) {
    return unlink_cloud_brain_nodes(context, link);
  });
}

commands::Outcome review_hypothesis_command(commands::Call& call) {
  MIREVAST_TRY(const std::string pattern_id, commands::required_text(call, "patternId"));
  // The decision is passed on as text; which words are valid is not checked here.
  MIREVAST_TRY(const std::string decision, commands::required_text(call, "decision"));
  return written(call, [&](const BrainCloudContext& context) {
    return review_cloud_hypothesis(context, pattern_id, decision);
  });
}

// Answers from a constant list in its own order, without arguments, session or request, so the
// call parameter is left unnamed.
commands::Outcome relation_types_command(commands::Call&) {
  Json types = Json::array();
  for (std::string_view type : kBrainRelationTypes) {
    types.push_back(type);
  }
  return types;
}

// Pure: no prologue, so it answers signed out and with the cloud switched off.
commands::Outcome plan_query_command(commands::Call& call) {
  MIREVAST_TRY(const std::string message, commands::required_text(call, "message"));
  Json plan = Json::array();
  // The hubs keep the planner's order, and an empty plan gives an empty array rather than null.
  for (const std::string& hub : plan_brain_hubs(message)) {
    plan.push_back(hub);
  }
  return plan;
}

}  // namespace

void register_brain_commands(commands::CommandRegistry& registry) {
  // Callers use these names, so renaming one breaks them; a new handler is reachable only once it
  // is registered here.
  const std::pair<const char*, commands::Handler> handlers[] = {
      {"brain_list_hubs", list_hubs_command},
      {"brain_list_clusters", list_clusters_command},
      {"brain_list_nodes", list_nodes_command},
      {"brain_constellation", constellation_command},
      {"brain_search", search_command},
      {"brain_node_relationships", node_relationships_command},
      {"brain_list_hypotheses", list_hypotheses_command},
      {"brain_create_node", create_node_command},
      {"brain_update_node", update_node_command},
      {"brain_supersede_node", supersede_node_command},
      {"brain_delete_node", delete_node_command},
      {"brain_link_nodes", link_nodes_command},
      {"brain_unlink_nodes", unlink_nodes_command},
      {"brain_review_hypothesis", review_hypothesis_command},
      {"brain_plan_query", plan_query_command},
  };
  for (const auto& [name, handler] : handlers) {
    registry.add({name, commands::Kind::async, kOwner, false, handler});
  }
  // Registered apart from the table because its kind differs: the loop gives every entry
  // Kind::async.
  registry.add({"brain_relation_types", commands::Kind::async_no_data, kOwner, false,
                relation_types_command});
}

}  // namespace mirevast::brain
