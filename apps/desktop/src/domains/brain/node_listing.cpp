/*
 * Lists the nodes of one hub a page at a time, treating two stores as one sequence. Both public
 * functions lead to read_node_page, which reads the active knowledge nodes first and, for a table
 * hub, fills the space left on the page with rows of the business table. The offset into the table
 * is worked out from the number of knowledge nodes, so that count must be known whenever a page
 * does not start at the beginning. The functions differ in whether the caller gets a total, which
 * decides how much is counted.
 */
#include "domains/brain/node_listing.hpp"

#include <algorithm>

#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::brain {

namespace {

// Rows are parsed with knowledge_node_row_form, so a column that form requires has to be named
// here too.
constexpr std::string_view kKnowledgeColumns =
    "id,node_type,label,summary,ref_table,ref_id,status,confidence_class,created_at,updated_at";

// Whether a page with no room left for a Table hub's rows still counts them.
enum class Total { counted, left_out };

// Brings a signed count into unsigned arithmetic. Without the lower bound, -1 would turn into the
// largest 64-bit value and upset the offsets and totals built on it.
std::uint64_t counted(std::int64_t total) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(total, 0));
}

BrainResult<NodePage> list_domain_nodes(const BrainCloudContext& context,
                                        std::string_view organization_id, std::string_view domain,
                                        const std::optional<std::string>& node_type,
                                        NodeWindow window, cloud::PageCount count) {
  std::string path = "/rest/v1/knowledge_nodes?select=" + std::string(kKnowledgeColumns) + "&" +
                     cloud::eq_filter("organization_id", organization_id) + "&" +
                     cloud::eq_filter("domain", domain) + "&status=eq.active";
  if (node_type) {
    path += "&" + cloud::eq_filter("node_type", *node_type);
  }
  // Newest first, as in the table listing; the two parts are each sorted by themselves and not
  // merged by time.
  path += "&order=created_at.desc";
  MIREVAST_TRY(auto rows, get_brain_window<KnowledgeNodeRow>(
                              context, path, window.offset, window.page(),
                              [](int status, std::string_view body) {
                                return cloud::parse_row_list(status, body,
                                                             knowledge_node_row_form());
                              },
                              count));
  // The total is 0 when no count was requested, so it must not be read as "no nodes" in that case.
  NodePage page{{}, rows.total.value_or(0)};
  page.nodes.reserve(rows.rows.size());
  for (auto& row : rows.rows) {
    page.nodes.push_back(brain_node_from_knowledge_row(std::move(row), domain));
  }
  return page;
}

// An absent cluster, an unknown key and a cluster without a filter all give an empty string, and
// the listing then covers the whole hub.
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

// The hub's own filter and the cluster's, as ready query pairs (may be empty).
std::string source_table_filter(const BrainHub& hub, const std::optional<std::string>& cluster) {
  std::string filter(hub.filter);
  if (const std::string narrowed = cluster_filter(hub.name, cluster); !narrowed.empty()) {
    // The separator is added only if the hub has a filter of its own. For "goals" with "active"
    // the result is just "status=eq.active"; for "knowledge" with "pending" the two pairs are
    // joined by "&".
    filter += (filter.empty() ? "" : "&") + narrowed;
  }
  return filter;
}

// Used for the rows only; the count for a full page takes its filter from source_table_filter as
// well, so both select the same rows.
std::string source_table_path(std::string_view organization_id, const BrainHub& hub,
                              const std::optional<std::string>& cluster) {
  const SourceTableColumns columns = source_table_columns(hub.table);
  std::string path = "/rest/v1/" + std::string(hub.table) +
                     "?select=" + std::string(columns.id_column) + "," +
                     std::string(columns.label_column);
  if (columns.time_column) {
    path += "," + std::string(*columns.time_column);
  }
  // These two columns exist for the benefit of the node conversion, which receives the whole row;
  // other tables are asked only for id, label and time.
  if (hub.table == "memories") {
    path += ",validation_status,type";
  }
  path += "&" + cloud::eq_filter("organization_id", organization_id);
  if (const std::string filter = source_table_filter(hub, cluster); !filter.empty()) {
    path += "&" + filter;
  }
  // The sort names created_at directly, which is the time column of each table in the catalogue. A
  // table without a time column is left unsorted.
  if (columns.time_column) {
    path += "&order=created_at.desc";
  }
  return path;
}

// A table's rows are taken as they come; brain_node_from_source_row reads what it needs.
std::expected<std::vector<Json>, cloud::CloudError> source_rows(int status, std::string_view body) {
  MIREVAST_TRY(const Json array, cloud::read_row_array(status, body));
  return std::vector<Json>(array.begin(), array.end());
}

BrainResult<NodePage> list_source_table_nodes(const BrainCloudContext& context,
                                              std::string_view organization_id, const BrainHub& hub,
                                              const std::optional<std::string>& cluster,
                                              std::uint64_t limit, std::uint64_t offset,
                                              cloud::PageCount count) {
  MIREVAST_TRY(auto rows,
               get_brain_window<Json>(context, source_table_path(organization_id, hub, cluster),
                                      offset, limit, source_rows, count));
  const SourceTableColumns columns = source_table_columns(hub.table);
  NodePage page{{}, rows.total.value_or(0)};
  page.nodes.reserve(rows.rows.size());
  for (const Json& row : rows.rows) {
    page.nodes.push_back(brain_node_from_source_row(row, hub.name, cluster, hub.table, columns));
  }
  return page;
}

// The page on the hub's one sequence: its knowledge nodes, then for a Table hub the table's
// rows from where the knowledge nodes end, the page's offset less the hub's knowledge nodes.
// Without its total, nothing is counted but the knowledge nodes a later page starts after.
BrainResult<NodePage> read_node_page(const BrainCloudContext& context, std::string_view hub_name,
                                     const std::optional<std::string>& cluster, NodeWindow window,
                                     Total total) {
  MIREVAST_TRY(check_configured(context));
  const BrainHub* hub = find_brain_hub(hub_name);
  if (hub == nullptr) {
    return std::unexpected(
        refused_value("Unbekannter Bereich „" + base::echoed_value(hub_name) + "“."));
  }
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  // For a domain hub the cluster is a node type and narrows the knowledge nodes. For a table hub
  // it is a static key that applies to the table rows only, so the knowledge nodes are listed
  // unnarrowed.
  const auto node_type = hub->source == HubSource::domain ? cluster : std::nullopt;
  const auto count = total == Total::counted ? cloud::PageCount::exact : cloud::PageCount::none;
  // At offset 0 the table part starts at 0 too, so no count is needed for it. From any later
  // offset, an exact count is requested even if the caller wants no total.
  MIREVAST_TRY(NodePage page,
               list_domain_nodes(context, organization_id, hub->name, node_type, window,
                                 window.offset > 0 ? cloud::PageCount::exact : count));
  if (hub->source == HubSource::edges) {
    return NodePage{};
  }
  if (hub->source == HubSource::domain) {
    return page;
  }
  // The subtraction is unsigned and relies on the window holding no more nodes than the page size.
  const std::uint64_t room = window.page() - page.nodes.size();
  // A full page needs no table rows, but a wanted total still has to include them, so they are
  // counted without being read.
  if (room == 0) {
    if (total == Total::left_out) {
      return page;
    }
    MIREVAST_TRY(const std::int64_t rows, count_cloud_rows(context, organization_id, hub->table,
                                                           source_table_filter(*hub, cluster)));
    page.total += counted(rows);
    return page;
  }
  const std::uint64_t before = counted(page.total);
  // With 30 knowledge nodes and a page of 20, offset 20 yields the last 10 nodes and table rows
  // from 0, since 20 is not past 30. Offset 40 yields no nodes and table rows from 10, right after
  // the 10 already shown. The comparison keeps the unsigned subtraction from wrapping.
  const std::uint64_t from = window.offset > before ? window.offset - before : 0;
  MIREVAST_TRY(NodePage rows,
               list_source_table_nodes(context, organization_id, *hub, cluster, room, from, count));
  page.nodes.insert(page.nodes.end(), std::make_move_iterator(rows.nodes.begin()),
                    std::make_move_iterator(rows.nodes.end()));
  // The knowledge total is already in the page, so adding the table's gives the length of the
  // whole sequence rather than of this page.
  page.total += counted(rows.total);
  return page;
}

}  // namespace

// A limit of 0 becomes 1, so a window is never empty, and larger requests are cut to
// kLargestNodePage.
std::uint64_t NodeWindow::page() const {
  return std::clamp<std::uint64_t>(limit, 1, kLargestNodePage);
}

BrainResult<std::vector<BrainNode>> list_cloud_brain_nodes(
    const BrainCloudContext& context, std::string_view hub_name,
    const std::optional<std::string>& cluster, std::uint64_t limit, std::uint64_t offset) {
  MIREVAST_TRY(NodePage page,
               read_node_page(context, hub_name, cluster, {limit, offset}, Total::left_out));
  // A member of a local is not moved implicitly on return, so without std::move the whole list
  // would be copied.
  return std::move(page.nodes);
}

BrainResult<NodePage> list_cloud_brain_node_page(const BrainCloudContext& context,
                                                 std::string_view hub,
                                                 const std::optional<std::string>& cluster,
                                                 NodeWindow window) {
  return read_node_page(context, hub, cluster, window, Total::counted);
}

}  // namespace mirevast::brain
