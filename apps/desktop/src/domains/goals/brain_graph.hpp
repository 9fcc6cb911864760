#pragma once
// The overview graph of the brain page: one node per business area with the number of records
// it holds in the range, all hanging off the central "organization" node (count 1), and one
// edge for the invoices linked to a payout. The device's graph counts the current account's
// local rows; the cloud's counts the organisation's hosted tables, shows the hosted invoices as
// "commerce" and adds memory and knowledge. Counts only: no row is read.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "db/db_error.hpp"
#include "domains/goals/graph_range.hpp"

namespace mirevast::goals {

struct HubGraphNode {
  std::string_view id;
  std::string_view label;
  std::int64_t count = 0;
};

struct HubGraphEdge {
  std::string_view from;
  std::string_view to;
  std::int64_t count = 0;
};

struct HubGraph {
  std::vector<HubGraphNode> nodes;
  std::vector<HubGraphEdge> edges;
};

// {"nodes": [{"id", "label", "count"}], "edges": [{"from", "to", "count"}]}.
Json hub_graph_json(const HubGraph& graph);

// Seven nodes and seven edges; the first failing count fails the graph.
std::expected<HubGraph, db::DbError> count_local_graph(sqlite3* db, std::string_view scope,
                                                       BrainGraphRange range);

// Nine nodes and nine edges, counted one request after the other from one start moment; the
// first failing count ends it, and the rest are not asked.
std::expected<HubGraph, cloud::CloudError> count_cloud_graph(const cloud::CloudSettings& settings,
                                                             std::string_view access_token,
                                                             BrainGraphRange range);

}  // namespace mirevast::goals
