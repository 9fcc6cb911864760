#pragma once
// The programs on this device the assistant may operate: the ones the owner allowed that are
// present here. The model is told their names, so that it neither denies having access nor
// claims access it was not given.

#include <span>
#include <string>
#include <vector>

#include "domains/app_control/programs/app_access_entry.hpp"

namespace mirevast::chat {

// The display names of the allowed, installed entries in list order; equal names both stay.
std::vector<std::string> filter_usable_apps(std::span<const app_control::AppAccessEntry> entries);

}  // namespace mirevast::chat
