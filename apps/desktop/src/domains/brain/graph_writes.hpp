#pragma once
// The changes the brain graph accepts, each one remote function of the hosted backend: nodes
// created, changed in place, replaced by a corrected version or deleted, typed links drawn and
// removed, and the user's decision on a pending hypothesis. Values the backend would file where
// nothing shows them (an unknown hub or class, a relation type outside the list) are refused
// before anything is sent; the rest goes out exactly as given.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "domains/brain/brain_cloud.hpp"

namespace mirevast::brain {

inline constexpr std::array<std::string_view, 4> kConfidenceClasses = {
    "user_confirmed", "system_observed", "ai_inferred", "hypothesis"};
inline constexpr std::string_view kDefaultConfidenceClass = "user_confirmed";

struct NewBrainNode {
  std::string hub;
  std::string node_type;
  std::string label;
  std::optional<std::string> summary;
  std::optional<std::string> confidence_class;  // none: "user_confirmed"
};

struct BrainLink {
  std::string from_node_id;
  std::string to_node_id;
  std::string relation_type;
};

// Only into a hub that shows its knowledge nodes (not the relationships hub).
BrainResult<void> create_cloud_brain_node(const BrainCloudContext& context,
                                          const NewBrainNode& node);
BrainResult<void> update_cloud_brain_node(const BrainCloudContext& context,
                                          std::string_view node_id, std::string_view label,
                                          const std::optional<std::string>& summary);
// The new version is always "user_confirmed".
BrainResult<void> supersede_cloud_brain_node(const BrainCloudContext& context,
                                             std::string_view old_node_id, std::string_view label,
                                             const std::optional<std::string>& summary);
BrainResult<void> delete_cloud_brain_node(const BrainCloudContext& context,
                                          std::string_view node_id, bool hard);

BrainResult<void> link_cloud_brain_nodes(const BrainCloudContext& context, const BrainLink& link);
// Any relation type, so that a link of an old type can still be removed.
BrainResult<void> unlink_cloud_brain_nodes(const BrainCloudContext& context, const BrainLink& link);
// The decision is "confirmed" or "rejected".
BrainResult<void> review_cloud_hypothesis(const BrainCloudContext& context,
                                          std::string_view pattern_id, std::string_view decision);

}  // namespace mirevast::brain
