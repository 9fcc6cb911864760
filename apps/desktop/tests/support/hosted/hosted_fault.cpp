/*
 * Picks the fault ordered for a request and carries it out on the response. FaultTable::take()
 * chooses and counts under a lock and hands out a copy, apply_fault() acts before the request is
 * served, and finish_fault() acts on the finished answer. A caller needs both of the latter, since
 * one action only takes effect after serving. The bodies that break off or never end are written
 * by content providers, which run after these functions have returned.
 */
#include "support/hosted/hosted_fault.hpp"

#include <thread>

namespace mirevast::testing {

namespace {

constexpr std::string_view kJsonContent = "application/json";

// The prefix is plain text and knows no path segments: "/rest/v1/lead" also matches
// "/rest/v1/leads". An empty prefix matches every path.
bool matches(const HostedFault& fault, std::string_view method, std::string_view path) {
  return (fault.method.empty() || fault.method == method) && path.starts_with(fault.path_prefix);
}

// Promises a longer body than it sends, so the client sees the connection end too early.
void answer_cut_body(int status, httplib::Response& response) {
  // Static because the provider runs after this function has returned.
  static const std::string kPart = R"([{"id":")";
  response.status = status;
  // The served answer may already have a body, which must not be sent in place of the provider's.
  response.body.clear();
  // The part is 8 bytes long, so 64 are announced and 8 arrive.
  response.set_content_provider(kPart.size() * 8, std::string(kJsonContent),
                                [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                  sink.write(kPart.data(), kPart.size());
                                  return false;  // closes the connection
                                });
}

}  // namespace

void send_endless_body(httplib::Response& response, int status, bool announce_length) {
  static const std::string kFiller = "[" + std::string(64 * 1024 - 1, ' ');
  response.status = status;
  response.body.clear();
  const auto write = [](std::size_t, httplib::DataSink& sink) {
    return sink.write(kFiller.data(), kFiller.size());  // false once the client is gone
  };
  if (announce_length) {
    // std::size_t{4} keeps the shift out of int, where 4 << 30 would overflow. The length is 65536
    // fillers of 64 KiB exactly.
    response.set_content_provider(std::size_t{4} << 30, std::string(kJsonContent),
                                  [write](std::size_t offset, std::size_t,
                                          httplib::DataSink& sink) { return write(offset, sink); });
  } else {
    // Nothing calls the sink's done(), so the chunks end only when a write fails.
    response.set_chunked_content_provider(std::string(kJsonContent), write);
  }
}

void FaultTable::add(HostedFault fault) {
  std::lock_guard lock(mutex_);
  entries_.push_back({std::move(fault)});
}

void FaultTable::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

// With fault A (times 1) before fault B (skip 1), the first request gets A while B counts it as
// skipped; the second finds A spent and gets B.
std::optional<HostedFault> FaultTable::take(std::string_view method, std::string_view path) {
  std::lock_guard lock(mutex_);
  std::optional<HostedFault> chosen;
  // Every matching fault counts the request, so each one's skip counts the same requests.
  for (auto& entry : entries_) {
    const bool spent = entry.fault.times > 0 && entry.used >= entry.fault.times;
    if (spent || !matches(entry.fault, method, path)) {
      continue;
    }
    const bool skipped = entry.seen++ < entry.fault.skip;
    if (!chosen && !skipped) {
      ++entry.used;
      // A copy, so a long delay is later slept through without holding the lock.
      chosen = entry.fault;
    }
  }
  return chosen;
}

bool apply_fault(const HostedFault& fault, httplib::Response& response) {
  switch (fault.action) {
    case FaultAction::answer:
      response.status = fault.status;
      response.set_content(fault.body, std::string(kJsonContent));
      return true;
    case FaultAction::delay:
      std::this_thread::sleep_for(fault.delay);
      return false;
    case FaultAction::cut_body:
      answer_cut_body(fault.status, response);
      return true;
    case FaultAction::malformed_json:
      response.status = fault.status;
      // The body arrives whole with its right length, so the transfer succeeds and only parsing
      // fails.
      response.set_content(R"([{"id": "a1", "name": )", std::string(kJsonContent));
      return true;
    // Nothing to do yet: the request must take effect first, and finish_fault() then cuts the
    // answer.
    case FaultAction::serve_then_cut:
      return false;
    case FaultAction::huge_body:
    case FaultAction::endless_chunks:
      send_endless_body(response, fault.status, fault.action == FaultAction::huge_body);
      return true;
  }
  return false;
}

void finish_fault(const HostedFault& fault, httplib::Response& response) {
  if (fault.action == FaultAction::serve_then_cut) {
    answer_cut_body(response.status, response);
  }
}

}  // namespace mirevast::testing
