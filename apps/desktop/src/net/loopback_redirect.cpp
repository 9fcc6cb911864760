/*
 * Waits on a loopback socket for the browser's return and turns the request line into an
 * OAuthCallback. bind makes two descriptors, the listening socket and an eventfd for waking;
 * serve_until_callback then takes connections one at a time, reads a line, checks it and answers.
 * Every wait, for a connection or for bytes on one, goes through wait_readable, which watches the
 * eventfd as well, so cancel reaches both.
 */
#include "net/loopback_redirect.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/form_query.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::net {

namespace {

constexpr int kBacklog = 4;

constexpr std::string_view kAnswerPage =
    "HTTP/1.1 200 OK\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "Connection: close\r\n"
    "\r\n"
    "<html><body style=\"font-family: sans-serif; padding: 3rem; text-align: center;\">"
    "<h2>Die Anmeldung wurde an Mirevast übergeben.</h2>"
    "<p>Du kannst dieses Fenster schließen.</p></body></html>";

constexpr std::string_view kNotTheRedirect =
    "HTTP/1.1 404 Not Found\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Connection: close\r\n"
    "\r\n"
    "Hier wartet nur die Rückkehr der Anmeldung.";
constexpr std::string_view kCallbackPath = "/callback";

std::string system_text(int error) {
  return std::strerror(error);
}

// Closes on every path, also the early ones.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Gives up ownership: -1 stays behind, so the destructor closes nothing.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// poll waits without end on a negative time, so a deadline already past must become 0; the cap of
// 2^30 ms, about 12 days, keeps the value inside an int.
int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>(left.count(), 1 << 30));
}

// Whether `fd` became readable before the deadline, with the wake descriptor quiet.
bool wait_readable(int fd, int wake_fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Built anew on each turn together with the time left, so a signal that interrupts poll does
    // not lengthen the wait.
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const int ready = ::poll(fds, 2, milliseconds_until(deadline));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    // The wake descriptor wins even when `fd` is readable too. Nobody reads the eventfd here, so
    // once written it stays readable and ends every later wait as well.
    if (ready <= 0 || (fds[1].revents & POLLIN) != 0) {
      return false;
    }
    // A hang-up or an error counts as readable: the accept or recv that follows reports it.
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  }
}

// Up to and with the first line feed; what arrived when the peer closed first. None for a line
// past the limit, a read failure or a peer silent until `deadline`.
std::optional<std::string> read_request_line(int fd, int wake_fd,
                                             std::chrono::steady_clock::time_point deadline) {
  std::string line;
  char chunk[1024];
  for (;;) {
    if (!wait_readable(fd, wake_fd, deadline)) {
      return std::nullopt;
    }
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return std::nullopt;
    }
    if (n == 0) {
      return line;
    }
    const std::string_view got(chunk, static_cast<std::size_t>(n));
    const std::size_t feed = got.find('\n');
    // Keeps the line feed and leaves out what came behind it in the chunk. The limit is tested
    // after the append, so `line` holds at most 8192 + 1024 bytes before it is given up.
    line.append(got.substr(0, feed == std::string_view::npos ? got.size() : feed + 1));
    if (line.size() > kLongestRequestLine) {
      return std::nullopt;
    }
    if (feed != std::string_view::npos) {
      return line;
    }
  }
}

void write_answer(int fd, std::string_view rest) {
  while (!rest.empty()) {
    // MSG_NOSIGNAL makes a peer that has gone an error return; the SIGPIPE sent otherwise ends the
    // process by default. send may take only a part, hence the loop.
    const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The pieces between runs of white space, as Unicode defines it; the empty text for fewer than
// two.
std::string second_piece(std::string_view line) {
  const std::string pieces = base::collapse_white_space(line);
  const std::size_t first = pieces.find(' ');
  if (first == std::string::npos) {
    return {};
  }
  const std::size_t second = pieces.find(' ', first + 1);
  // For "GET /callback?code=1 HTTP/1.1" the blanks are at 3 and 20, so 16 characters from 4 on are
  // taken: "/callback?code=1". Without a second blank the rest of the text is the piece.
  return pieces.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

OAuthCallback parse_oauth_callback_line(std::string_view line) {
  OAuthCallback callback;
  // Must stay alive through the whole function: target, query, piece and key are all views into
  // it.
  const std::string target_text = second_piece(line);
  const std::string_view target = target_text;
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) {
    return callback;
  }
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view piece = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    const std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos) {
      continue;
    }
    const std::string_view key = piece.substr(0, equals);
    // Decoding comes after the split, so an encoded "%26" in a value does not cut it:
    // "code=a%26b&state=x" gives code "a&b" and state "x". Pairs with other keys are read past.
    std::optional<std::string>* field = key == "code"    ? &callback.code
                                        : key == "state" ? &callback.state
                                        : key == "error" ? &callback.error
                                                         : nullptr;
    if (field != nullptr) {
      *field = base::form_decode_component(piece.substr(equals + 1));
    }
  }
  return callback;
}

std::string_view oauth_answer_page() {
  return kAnswerPage;
}

bool is_callback_request(std::string_view line) {
  const std::string pieces = base::collapse_white_space(line);
  if (!pieces.starts_with("GET ")) {
    return false;
  }
  const std::string target = second_piece(line);
  // Without a "?" the length is npos and the whole target is the path. The path must match in
  // full: "/callback?x=1" passes, "/callback/" and "/callbacks" do not.
  const std::string_view path = std::string_view(target).substr(0, target.find('?'));
  return path == kCallbackPath;
}

std::expected<std::unique_ptr<LoopbackListener>, std::string> LoopbackListener::bind() {
  // The two guards close their descriptors on every early return; only the last statement releases
  // them to the listener, which owns them from then on.
  FileDescriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (listener.get() < 0) {
    return std::unexpected(system_text(errno));
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.get(), kBacklog) != 0) {
    // The text is made before the guards' destructors run, whose close could change errno.
    return std::unexpected(system_text(errno));
  }
  socklen_t length = sizeof address;
  // Port 0 asked the system for a free port; the number it chose is read back into `address` here.
  if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return std::unexpected(system_text(errno));
  }
  // Non-blocking, so that the write in cancel cannot hang.
  FileDescriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (wake.get() < 0) {
    return std::unexpected(system_text(errno));
  }
  return std::unique_ptr<LoopbackListener>(
      new LoopbackListener(listener.release(), wake.release(), ntohs(address.sin_port)));
}

LoopbackListener::LoopbackListener(int listen_fd, int wake_fd, std::uint16_t port)
    : listen_fd_(listen_fd), wake_fd_(wake_fd), port_(port) {}

LoopbackListener::~LoopbackListener() {
  ::close(listen_fd_);
  ::close(wake_fd_);
}

void LoopbackListener::cancel() {
  const std::uint64_t one = 1;
  // The result needs no check for a full counter: the descriptor is readable then anyway, which is
  // all the waiting thread looks at.
  [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
}

std::optional<OAuthCallback> LoopbackListener::serve_until_callback(
    std::chrono::steady_clock::time_point deadline) {
  while (wait_readable(listen_fd_, wake_fd_, deadline)) {
    FileDescriptor connection(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.get() < 0) {
      continue;
    }
    // The nearer of the two deadlines counts: a silent connection holds up the others for 10
    // seconds at most, and with 4 seconds of the whole wait left only for those 4.
    const auto line = read_request_line(
        connection.get(), wake_fd_,
        std::min(deadline, std::chrono::steady_clock::now() + kRequestLineDeadline));
    // A cancel during the read lands here too; the loop's own wait then finds the eventfd still
    // readable and ends.
    if (!line || !base::is_valid_utf8(*line)) {
      continue;
    }
    if (!is_callback_request(*line)) {
      write_answer(connection.get(), kNotTheRedirect);
      continue;
    }
    write_answer(connection.get(), kAnswerPage);
    return parse_oauth_callback_line(*line);
  }
  return std::nullopt;
}

}  // namespace mirevast::net
