#pragma once
// A loopback HTTP server for the provider tests: it records every request and answers each
// route from a script — a status and body chunks, each written and flushed on its own, ending
// normally, with the connection closed mid-body, or with a stall (nothing more is sent until
// the server shuts down). A reply may pause between its chunks, like a model that streams
// slowly, or let its caller decide when each chunk goes out.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mirevast::test {

struct RecordedRequest {
  std::string method;
  std::string path;
  httplib::Headers headers;
  std::string body;

  bool has_header(const std::string& name) const { return headers.count(name) > 0; }
  std::string header(const std::string& name) const;
};

enum class BodyEnd { complete, close, stall };

struct ScriptedReply {
  int status = 200;
  std::string content_type = "application/json";
  std::vector<std::string> chunks;  // empty chunks are skipped: one would end a chunked body
  BodyEnd end = BodyEnd::complete;
  bool stall_before_status = false;  // accept the request, then send nothing at all
  std::chrono::milliseconds pause_between_chunks{0};  // cut short when the server stops
  // Called with each chunk's index right before it is written: a benchmark paces the body.
  std::function<void(std::size_t)> before_chunk = nullptr;
};

// "data: <data>" lines and the blank line that ends a server-sent event.
std::string sse_event(const std::string& data, const std::string& name = "");

// How many entries of the request body's "messages" have the role "assistant": how many
// rounds of a conversation with tools the model has answered so far. 0 for a body that does
// not read.
std::size_t assistant_entries(const std::string& body);

class ScriptedServer {
 public:
  ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;
  ~ScriptedServer();

  // "http://127.0.0.1:<port>".
  std::string origin() const;

  // Answers every request for method and path with reply until another reply replaces it.
  // An unscripted route answers 404.
  void script(const std::string& method, const std::string& path, ScriptedReply reply);
  // Answers each request with the reply for its round: rounds[assistant_entries(body)], the
  // last one for any round beyond.
  void script_rounds(const std::string& method, const std::string& path,
                     std::vector<ScriptedReply> rounds);

  std::vector<RecordedRequest> requests() const;

 private:
  void answer(const httplib::Request& request, httplib::Response& response);
  bool write_body(const ScriptedReply& reply, httplib::DataSink& sink);
  void wait_for_stop();
  // False when the server began to stop meanwhile.
  bool pause(std::chrono::milliseconds span);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<ScriptedReply>> replies_;
  std::vector<RecordedRequest> requests_;
  std::condition_variable stop_signal_;
  bool stopping_ = false;
};

}  // namespace mirevast::test
