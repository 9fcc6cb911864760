#pragma once
// Where the connections of serve mode wait, all on one thread, until the head of their next
// request has arrived, with the body behind it when that is a small one: only then does a
// worker take one. A request that comes too slowly or grows too long closes its connection, so
// silent, slow, half-sent or endless callers hold no worker and the bridge keeps answering. A
// connection the bridge ends is closed here too, gently: its answer has gone out, and what the
// caller still sends is read and dropped for a moment, so that the answer is not lost to a reset.

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace mirevast::shell {

struct WaitingConnection {
  int socket = -1;
  std::string received;      // read so far: a whole head once handed out, perhaps more
  std::size_t answered = 0;  // requests answered on it before this one
};

class HeadGate {
 public:
  struct Limits {
    std::chrono::milliseconds first_head;  // from accepting to the first whole request
    std::chrono::milliseconds next_head;   // from an answer to the next whole request
    std::size_t head_bytes;                // the longest head taken
    std::size_t body_bytes;                // the longest announced body awaited here
    std::chrono::milliseconds linger;      // how long an ended connection is read and dropped
  };
  // Called on the gate's thread, or on the thread that kept the connection, for each head.
  using Ready = std::function<void(WaitingConnection)>;

  // Fails when the system grants no event queue.
  static std::expected<std::unique_ptr<HeadGate>, std::string> open(Limits limits, Ready ready);
  ~HeadGate();  // stop() and close every connection still here
  HeadGate(const HeadGate&) = delete;
  HeadGate& operator=(const HeadGate&) = delete;

  void accept(int socket);
  void keep(WaitingConnection connection);  // after an answer, for the connection's next request
  // On the calling thread: whether the rest of the connection's next request comes within
  // `wait` (in one piece); what came is added to what it has received.
  bool head_arrives(WaitingConnection& connection, std::chrono::milliseconds wait) const;
  void end(int socket);  // after the connection's last answer
  // No more heads are handed out; what arrives afterwards is closed at once. Takes up to a
  // tenth of a second, until the gate's thread looks up.
  void stop();

 private:
  enum class Phase { head, linger };
  enum class Progress { waiting, head, closed };
  struct Entry {
    Phase phase;
    WaitingConnection connection;
    std::chrono::steady_clock::time_point deadline;
  };

  HeadGate(Limits limits, Ready ready, int queue);
  bool holds_whole_request(std::string_view received) const;
  std::size_t most_received() const { return limits_.head_bytes + limits_.body_bytes; }
  void wait(Phase phase, WaitingConnection connection, std::chrono::milliseconds limit);
  void run();
  Progress read_from(Entry& entry);
  void close_overdue(std::chrono::steady_clock::time_point now);

  Limits limits_;
  Ready ready_;
  int queue_;  // epoll
  std::vector<char> scratch_;
  std::mutex mutex_;
  std::unordered_map<int, Entry> waiting_;
  bool stopped_ = false;
  std::thread thread_;
};

}  // namespace mirevast::shell
