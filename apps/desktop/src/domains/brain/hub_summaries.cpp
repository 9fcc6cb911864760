/*
 * Counts what the hubs and their clusters hold. For the hub list, each catalogue entry is turned
 * into one or two count requests according to its source. For the clusters of one hub there are
 * two ways: table hubs count the rows behind each static cluster, while domain and edges hubs
 * fetch a single column of their active rows and group the values locally. The public listings
 * check the configuration and resolve the organisation once, then pass its id down to the helpers,
 * which rely on that having been done.
 */
#include "domains/brain/hub_summaries.hpp"

#include <algorithm>
#include <map>

#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "cloud/rest_query.hpp"
#include "domains/brain/concurrent_reads.hpp"

namespace mirevast::brain {

namespace {

// Holds the one column that grouping a domain hub needs, so the request can leave out labels and
// summaries.
struct TypeRow {
  std::string node_type;
};

struct RelRow {
  std::string relation_type;
};

// The form is built on the first call and shared afterwards; initialising a function's static
// variable is thread-safe, so concurrent reads may use it.
const base::RecordForm<TypeRow>& type_row_form() {
  static const base::RecordForm<TypeRow> form{
      "TypeRow", {base::json_only_field("node_type", &TypeRow::node_type, base::TextForm{})}};
  return form;
}

const base::RecordForm<RelRow>& rel_row_form() {
  static const base::RecordForm<RelRow> form{
      "RelRow", {base::json_only_field("relation_type", &RelRow::relation_type, base::TextForm{})}};
  return form;
}

// Must stay the same for counting and grouping, so that a domain hub's count and the sum of its
// clusters describe the same nodes.
std::string active_domain_filter(std::string_view hub) {
  return cloud::eq_filter("domain", hub) + "&status=eq.active";
}

// Joins two query pairs without leaving a stray "&" when one is empty. "type=eq.fact" and
// "validation_status=eq.pending" give "type=eq.fact&validation_status=eq.pending"; an empty first
// part gives the second alone.
std::string joined_filter(std::string_view first, std::string_view second) {
  if (first.empty()) {
    return std::string(second);
  }
  if (second.empty()) {
    return std::string(first);
  }
  return std::string(first) + "&" + std::string(second);
}

// An edges hub counts active links and a domain hub active nodes, one request each. A table hub
// needs two, because knowledge nodes can be filed under it beside its table rows: 12 invoices and
// 3 active nodes give 15.
BrainResult<std::int64_t> hub_count(const BrainCloudContext& context,
                                    std::string_view organization_id, const BrainHub& hub) {
  switch (hub.source) {
    case HubSource::edges:
      return count_cloud_rows(context, organization_id, "knowledge_edges", "status=eq.active");
    case HubSource::domain:
      return count_cloud_rows(context, organization_id, "knowledge_nodes",
                              active_domain_filter(hub.name));
    case HubSource::table:
      break;
  }
  const auto rows = count_cloud_rows(context, organization_id, hub.table, hub.filter);
  const auto nodes =
      count_cloud_rows(context, organization_id, "knowledge_nodes", active_domain_filter(hub.name));
  // Both requests have been made by now. If both failed, the table's error is the one returned,
  // and a single failure gives no partial count.
  MIREVAST_TRY(const std::int64_t row_count, rows);
  MIREVAST_TRY(const std::int64_t node_count, nodes);
  return row_count + node_count;
}

// Reads the rows of the path and keeps one member of each, chosen by the member pointer, so nodes
// and edges share the same code. Repeats are kept, since group_clusters counts them.
template <typename Row>
BrainResult<std::vector<std::string>> grouped_values(const BrainCloudContext& context,
                                                     const std::string& path,
                                                     const base::RecordForm<Row>& form,
                                                     std::string Row::*value) {
  MIREVAST_TRY(auto rows, get_every_brain_row(context, path, form));
  std::vector<std::string> values;
  values.reserve(rows.size());
  for (auto& row : rows) {
    values.push_back(std::move(row.*value));
  }
  return values;
}

BrainResult<std::vector<ClusterSummary>> static_clusters(const BrainCloudContext& context,
                                                         std::string_view organization_id,
                                                         const BrainHub& hub) {
  const auto clusters = hub_clusters(hub.name);
  // Each index reads its own cluster and the lambda changes nothing shared, which the reads
  // running at once depend on. The captured references stay valid because the results are returned
  // only when read_all is done.
  return read_all<ClusterSummary>(clusters.size(), [&](std::size_t i) {
    return summarize_cluster(context, organization_id, hub, clusters[i]);
  });
}

}  // namespace

Json hub_summary_json(const HubSummary& summary) {
  return Json{{"id", summary.id},
              {"label", summary.label},
              {"branch", summary.branch},
              {"count", summary.count},
              {"referenced", summary.referenced}};
}

Json cluster_summary_json(const ClusterSummary& summary) {
  return Json{
      {"hub", summary.hub}, {"id", summary.id}, {"label", summary.label}, {"count", summary.count}};
}

BrainResult<HubSummary> summarize_hub(const BrainCloudContext& context,
                                      std::string_view organization_id, const BrainHub& hub) {
  MIREVAST_TRY(const std::int64_t count, hub_count(context, organization_id, hub));
  return HubSummary{std::string(hub.name), std::string(hub.label), std::string(hub.branch), count,
                    hub.source == HubSource::table};
}

BrainResult<ClusterSummary> summarize_cluster(const BrainCloudContext& context,
                                              std::string_view organization_id, const BrainHub& hub,
                                              const BrainCluster& cluster) {
  // Both filters apply together: the pending cluster of "projects" counts rows that are of type
  // project and also pending. Knowledge nodes filed under the hub are not included, so the
  // clusters of a table hub need not add up to its count.
  MIREVAST_TRY(const std::int64_t count,
               count_cloud_rows(context, organization_id, hub.table,
                                joined_filter(hub.filter, cluster.filter)));
  return ClusterSummary{std::string(hub.name), std::string(cluster.key), std::string(cluster.label),
                        count};
}

BrainResult<std::vector<HubSummary>> list_hub_summaries(const BrainCloudContext& context) {
  MIREVAST_TRY(check_configured(context));
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  const auto hubs = brain_hubs();
  // The hub at index i comes from the catalogue span, whose static storage outlives the reads.
  return read_all<HubSummary>(
      hubs.size(), [&](std::size_t i) { return summarize_hub(context, organization_id, hubs[i]); });
}

BrainResult<std::vector<ClusterSummary>> list_hub_clusters(const BrainCloudContext& context,
                                                           std::string_view hub_name) {
  MIREVAST_TRY(check_configured(context));
  const BrainHub* hub = find_brain_hub(hub_name);
  // An unknown name is refused before the organisation is looked up, and the switch below can then
  // use the pointer freely.
  if (hub == nullptr) {
    return std::unexpected(
        refused_value("Unbekannter Bereich „" + base::echoed_value(hub_name) + "“."));
  }
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  const std::string organization = cloud::eq_filter("organization_id", organization_id);
  switch (hub->source) {
    // Links have no node type, so this hub is grouped by relation type.
    case HubSource::edges: {
      MIREVAST_TRY(const auto values,
                   grouped_values(context,
                                  "/rest/v1/knowledge_edges?select=relation_type&" + organization +
                                      "&status=eq.active",
                                  rel_row_form(), &RelRow::relation_type));
      return group_clusters(hub->name, values);
    }
    case HubSource::domain: {
      MIREVAST_TRY(const auto values,
                   grouped_values(context,
                                  "/rest/v1/knowledge_nodes?select=node_type&" + organization +
                                      "&" + active_domain_filter(hub->name),
                                  type_row_form(), &TypeRow::node_type));
      return group_clusters(hub->name, values);
    }
    case HubSource::table:
      break;
  }
  // Only table hubs get here. One without static clusters, such as "trading", has nothing to
  // count.
  return static_clusters(context, organization_id, *hub);
}

std::int64_t sum_hub_node_counts(std::span<const HubSummary> summaries) {
  std::int64_t total = 0;
  for (const HubSummary& summary : summaries) {
    const BrainHub* hub = find_brain_hub(summary.id);
    // Links are not nodes, so they stay out of the total: identity 3, relationships 10 and goals 5
    // give 8.
    if (hub != nullptr && hub->source != HubSource::edges) {
      total += summary.count;
    }
  }
  return total;
}

std::vector<ClusterSummary> group_clusters(std::string_view hub,
                                           const std::vector<std::string>& values) {
  // The map both counts and sorts. "PART_OF", "MENTIONS", "PART_OF" become MENTIONS with 1 and
  // PART_OF with 2. Upper-case ASCII letters sort before lower-case ones, and an empty value forms
  // a cluster of its own.
  std::map<std::string, std::int64_t> counts;  // std::string compares bytes
  for (const std::string& value : values) {
    ++counts[value];
  }
  std::vector<ClusterSummary> clusters;
  clusters.reserve(counts.size());
  for (const auto& [value, count] : counts) {
    // The stored value is both id and label, as these clusters have no entry in the catalogue to
    // take a label from.
    clusters.push_back({std::string(hub), value, value, count});
  }
  return clusters;
}

}  // namespace mirevast::brain
