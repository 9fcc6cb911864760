/*
 * Builds the JSON objects that report a package download, each with an "event" name and, except
 * for the finished one, a nested "data" object.
 */
#include "domains/update/download_messages.hpp"

namespace mirevast::update {

Json download_started_message(std::optional<std::uint64_t> content_length) {
  Json data = Json::object();
  data["contentLength"] = or_null(content_length);
  Json message = Json::object();
  message["event"] = "Started";
  message["data"] = std::move(data);
  return message;
}

// Carries the size of one chunk, not a running total, so the receiver adds them up.
Json download_progress_message(std::uint64_t chunk_length) {
  Json data = Json::object();
  data["chunkLength"] = chunk_length;
  Json message = Json::object();
  message["event"] = "Progress";
  message["data"] = std::move(data);
  return message;
}

Json download_finished_message() {
  Json message = Json::object();
  message["event"] = "Finished";
  return message;
}

}  // namespace mirevast::update
