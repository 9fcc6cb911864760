#pragma once
// The goals of the signed-in account's organisation at the hosted backend: listing them, and
// creating, changing, recording progress on and deleting one. Each operation resolves the
// organisation first (which refuses blank settings before anything is sent) and sends one
// request on "business_goals" filtered to that organisation; the list reads page after page.
// A change or deletion that matches no row (an id that does not exist, or a goal of another
// organisation) is "goal not found in this organization".

#include <expected>
#include <string_view>
#include <vector>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/goals/goal_rows.hpp"

namespace mirevast::goals {

inline constexpr std::string_view kGoalNotFound = "goal not found in this organization";
inline constexpr std::string_view kMissingCreatedRow = "insert response missing the created row";

// Newest first.
std::expected<std::vector<GoalRow>, cloud::CloudError> list_cloud_goals(
    const cloud::CloudSettings& settings, std::string_view access_token);

std::expected<GoalRow, cloud::CloudError> create_cloud_goal(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            const NewCloudGoal& goal);

// Sends only the members that are present; a change without any is refused unsent.
std::expected<GoalRow, cloud::CloudError> update_cloud_goal(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            std::string_view goal_id,
                                                            const GoalChanges& changes);

std::expected<GoalRow, cloud::CloudError> update_cloud_goal_progress(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view goal_id,
    double current_value);

std::expected<void, cloud::CloudError> delete_cloud_goal(const cloud::CloudSettings& settings,
                                                         std::string_view access_token,
                                                         std::string_view goal_id);

}  // namespace mirevast::goals
