#include "domains/brain/node_listing.hpp"

#include <algorithm>

#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::brain {

namespace {

constexpr std::string_view kKnowledgeColumns =
    "id,node_type,label,summary,ref_table,ref_id,status,confidence_class,created_at,updated_at";

std::string page_query(std::uint64_t limit, std::uint64_t offset) {
  return "&limit=" + std::to_string(limit) + "&offset=" + std::to_string(offset);
}

BrainResult<std::vector<BrainNode>> list_domain_nodes(const BrainCloudContext& context,
                                                      std::string_view organization_id,
                                                      std::string_view domain,
                                                      const std::optional<std::string>& node_type,
                                                      std::uint64_t limit, std::uint64_t offset) {
  std::string path = "/rest/v1/knowledge_nodes?select=" + std::string(kKnowledgeColumns) + "&" +
                     cloud::eq_filter("organization_id", organization_id) + "&" +
                     cloud::eq_filter("domain", domain) + "&status=eq.active";
  if (node_type) {
    path += "&" + cloud::eq_filter("node_type", *node_type);
  }
  path += "&order=created_at.desc" + page_query(limit, offset);
  MIREVAST_TRY(auto rows, get_brain_rows(context, path, knowledge_node_row_form()));
  std::vector<BrainNode> nodes;
  nodes.reserve(rows.size());
  for (auto& row : rows) {
    nodes.push_back(brain_node_from_knowledge_row(std::move(row), domain));
  }
  return nodes;
}

std::string cluster_filter(std::string_view hub, const std::optional<std::string>& cluster) {
  if (!cluster) {
    return {};
  }
  for (const BrainCluster& known : hub_clusters(hub)) {
    if (known.key == *cluster) {
      return std::string(known.filter);
    }
  }
  return {};
}

std::string source_table_path(std::string_view organization_id, const BrainHub& hub,
                              const std::optional<std::string>& cluster, std::uint64_t limit,
                              std::uint64_t offset) {
  const SourceTableColumns columns = source_table_columns(hub.table);
  std::string path = "/rest/v1/" + std::string(hub.table) +
                     "?select=" + std::string(columns.id_column) + "," +
                     std::string(columns.label_column);
  if (columns.time_column) {
    path += "," + std::string(*columns.time_column);
  }
  if (hub.table == "memories") {
    path += ",validation_status,type";
  }
  path += "&" + cloud::eq_filter("organization_id", organization_id);
  if (!hub.filter.empty()) {
    path += "&" + std::string(hub.filter);
  }
  if (const std::string filter = cluster_filter(hub.name, cluster); !filter.empty()) {
    path += "&" + filter;
  }
  if (columns.time_column) {
    path += "&order=created_at.desc";
  }
  return path + page_query(limit, offset);
}

BrainResult<std::vector<BrainNode>> list_source_table_nodes(
    const BrainCloudContext& context, std::string_view organization_id, const BrainHub& hub,
    const std::optional<std::string>& cluster, std::uint64_t limit, std::uint64_t offset) {
  MIREVAST_TRY(
      const auto rows,
      get_brain_values(context, source_table_path(organization_id, hub, cluster, limit, offset)));
  const SourceTableColumns columns = source_table_columns(hub.table);
  std::vector<BrainNode> nodes;
  nodes.reserve(rows.size());
  for (const Json& row : rows) {
    nodes.push_back(brain_node_from_source_row(row, hub.name, cluster, hub.table, columns));
  }
  return nodes;
}

// Where the table's rows start for this page: the page's offset less the hub's knowledge
// nodes. Known without a request unless the page begins past every knowledge node.
BrainResult<std::uint64_t> table_offset(const BrainCloudContext& context,
                                        std::string_view organization_id, const BrainHub& hub,
                                        std::size_t nodes_on_page, std::uint64_t offset) {
  if (offset == 0 || nodes_on_page > 0) {
    return 0;
  }
  MIREVAST_TRY(const std::int64_t knowledge,
               count_cloud_rows(context, organization_id, "knowledge_nodes",
                                cloud::eq_filter("domain", hub.name) + "&status=eq.active"));
  const auto before = static_cast<std::uint64_t>(std::max<std::int64_t>(knowledge, 0));
  return offset > before ? offset - before : 0;
}

}  // namespace

BrainResult<std::vector<BrainNode>> list_cloud_brain_nodes(
    const BrainCloudContext& context, std::string_view hub_name,
    const std::optional<std::string>& cluster, std::uint64_t limit, std::uint64_t offset) {
  MIREVAST_TRY(check_configured(context));
  const BrainHub* hub = find_brain_hub(hub_name);
  if (hub == nullptr) {
    return std::unexpected(
        refused_value("Unbekannter Bereich „" + base::echoed_value(hub_name) + "“."));
  }
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  const std::uint64_t page = std::clamp<std::uint64_t>(limit, 1, kLargestNodePage);
  const auto node_type = hub->source == HubSource::domain ? cluster : std::nullopt;
  MIREVAST_TRY(auto nodes,
               list_domain_nodes(context, organization_id, hub->name, node_type, page, offset));
  if (hub->source == HubSource::edges) {
    return std::vector<BrainNode>{};
  }
  if (hub->source == HubSource::domain || nodes.size() >= page) {
    return nodes;
  }
  MIREVAST_TRY(const std::uint64_t from,
               table_offset(context, organization_id, *hub, nodes.size(), offset));
  MIREVAST_TRY(auto rows, list_source_table_nodes(context, organization_id, *hub, cluster,
                                                  page - nodes.size(), from));
  nodes.insert(nodes.end(), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  return nodes;
}

}  // namespace mirevast::brain
