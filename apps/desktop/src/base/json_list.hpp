#pragma once
// A list of records as the JSON array the front end reads, each record written by its own
// writer, so list commands need no loop of their own.

#include <vector>

#include "base/json.hpp"

namespace mirevast {

template <typename Record, typename Write>
Json json_list(const std::vector<Record>& records, Write write) {
  Json list = Json::array();
  for (const Record& record : records) {
    list.push_back(write(record));
  }
  return list;
}

}  // namespace mirevast
