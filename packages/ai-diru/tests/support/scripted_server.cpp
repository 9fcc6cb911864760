/*
 * Runs an HTTP server on a loopback port in its own thread and answers from scripted replies.
 * Tests store replies under method and path; each incoming request is recorded, matched to a
 * reply, and its body is sent chunk by chunk. One mutex guards the replies, the recorded requests
 * and the stop flag, because tests and request handlers run on different threads. Pauses and
 * stalls wait on the stop signal, so the destructor can end them early.
 */
#include "support/scripted_server.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace mirevast::test {

std::string RecordedRequest::header(const std::string& name) const {
  // A header that was not sent gives the same empty string as one sent without a value.
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

// The blank line at the end completes the event. The data must be a single line, since a line
// break would need another "data: " prefix.
std::string sse_event(const std::string& data, const std::string& name) {
  std::string event = name.empty() ? "" : "event: " + name + "\n";
  return event + "data: " + data + "\n\n";
}

std::size_t assistant_entries(const std::string& body) {
  // With exceptions turned off, invalid JSON gives a discarded value. That is not an object, so
  // the count is 0.
  const auto document = nlohmann::json::parse(body, nullptr, false);
  const auto* messages =
      document.is_object() && document.contains("messages") ? &document.at("messages") : nullptr;
  if (messages == nullptr || !messages->is_array()) {
    return 0;
  }
  return static_cast<std::size_t>(
      std::count_if(messages->begin(), messages->end(), [](const nlohmann::json& message) {
        return message.is_object() && message.value("role", "") == "assistant";
      }));
}

ScriptedServer::ScriptedServer() {
  server_.set_keep_alive_timeout(1);
  // Pieces go out as written: a stream of small writes must not wait for the reader's ACKs.
  server_.set_tcp_nodelay(true);
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    answer(request, response);
  };
  server_.Get(".*", handler);
  server_.Post(".*", handler);
  // Bound before the thread starts, so the port is known by the time origin() can be called.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() before the accept loop runs would be lost, and the destructor would wait forever.
  while (!server_.is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

ScriptedServer::~ScriptedServer() {
  {
    // Set under the mutex so that a waiter cannot miss the signal between checking the flag and
    // going to sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Must come before join(): a stalled handler would otherwise keep the server's thread from
  // finishing.
  stop_signal_.notify_all();
  server_.stop();
  thread_.join();
}

std::string ScriptedServer::origin() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void ScriptedServer::script(const std::string& method, const std::string& path,
                            ScriptedReply reply) {
  script_rounds(method, path, {std::move(reply)});
}

void ScriptedServer::script_rounds(const std::string& method, const std::string& path,
                                   std::vector<ScriptedReply> rounds) {
  const std::lock_guard lock(mutex_);
  // Replaces all earlier rounds of this route.
  replies_[method + " " + path] = std::move(rounds);
}

std::vector<RecordedRequest> ScriptedServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void ScriptedServer::answer(const httplib::Request& request, httplib::Response& response) {
  // Copied under the lock and used after it is released. The waits below take the same mutex and
  // would deadlock if it were still held.
  ScriptedReply reply;
  {
    const std::lock_guard lock(mutex_);
    // Recorded before the lookup, so requests answered with 404 are listed too.
    requests_.push_back({request.method, request.path, request.headers, request.body});
    const auto found = replies_.find(request.method + " " + request.path);
    if (found == replies_.end() || found->second.empty()) {
      response.status = 404;
      return;
    }
    const std::vector<ScriptedReply>& rounds = found->second;
    // The number of assistant entries picks the round, capped at the last: with three rounds, 0
    // entries give the first and 5 give min(5, 2), the third. A single reply needs no look at the
    // body.
    reply = rounds.size() == 1
                ? rounds.front()
                : rounds[std::min(assistant_entries(request.body), rounds.size() - 1)];
  }
  if (reply.stall_before_status) {
    wait_for_stop();
  }
  response.status = reply.status;
  if (reply.chunks.empty() && reply.end == BodyEnd::complete) {
    return;
  }
  // The body is written after this function has returned, so the lambda holds its own copy of the
  // reply.
  response.set_chunked_content_provider(
      reply.content_type,
      [this, reply](std::size_t, httplib::DataSink& sink) { return write_body(reply, sink); });
}

bool ScriptedServer::write_body(const ScriptedReply& reply, httplib::DataSink& sink) {
  for (std::size_t index = 0; index < reply.chunks.size(); ++index) {
    // No pause before the first chunk. A false result means that the server is stopping, and the
    // body is abandoned.
    if (index > 0 && !pause(reply.pause_between_chunks)) {
      return false;
    }
    if (reply.before_chunk) {
      reply.before_chunk(index);
    }
    const std::string& chunk = reply.chunks[index];
    // Empty chunks are skipped because a chunk of length zero marks the end of a chunked body.
    if (!chunk.empty() && !sink.write(chunk.data(), chunk.size())) {
      return false;
    }
  }
  if (reply.end == BodyEnd::stall) {
    wait_for_stop();
  }
  if (reply.end != BodyEnd::complete) {
    return false;  // drops the connection without the closing chunk
  }
  sink.done();
  return true;
}

bool ScriptedServer::pause(std::chrono::milliseconds span) {
  std::unique_lock lock(mutex_);
  // wait_for returns the state of the flag, so the result is true after the full span and false
  // when stopping cut it short.
  return !stop_signal_.wait_for(lock, span, [this] { return stopping_; });
}

void ScriptedServer::wait_for_stop() {
  std::unique_lock lock(mutex_);
  // The condition covers spurious wake-ups and a stop that was signalled before the wait began.
  stop_signal_.wait(lock, [this] { return stopping_; });
}

}  // namespace mirevast::test
