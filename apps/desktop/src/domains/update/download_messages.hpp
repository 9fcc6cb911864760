#pragma once
// Messages of the updater while it downloads; the front end counts progress from them.

#include <cstdint>
#include <optional>

#include "base/json.hpp"

namespace mirevast::update {

Json download_started_message(std::optional<std::uint64_t> content_length);
Json download_progress_message(std::uint64_t chunk_length);
Json download_finished_message();

}  // namespace mirevast::update
