#pragma once
// The hosted administration function "mirevast-admin" as a stand-alone backend serves it to
// people and browser tests: only the listed operators get an answer (everyone else 403
// "forbidden"); they see a fixed number of generated members, paged and searchable, each with
// a detail, an empty audit trail, and every action answered as done. The tests of the client
// itself use admin_functions.hpp, which answers as each test orders.

#include <cstdint>
#include <string>
#include <vector>

namespace mirevast::testing {

class HostedBackend;

struct OperatorConsole {
  std::vector<std::string> operator_emails;
  std::int64_t members = 0;  // generated: member01@example.test, …
};

void serve_operator_console(HostedBackend& backend, OperatorConsole console);

}  // namespace mirevast::testing
