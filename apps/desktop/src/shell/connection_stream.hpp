#pragma once
// One connection of serve mode as an httplib stream, while a worker answers a request on it:
// first the bytes the head gate has already read, then the socket, waiting at most the read
// timeout for each piece and reading nothing once the request's whole time is up, so that a
// body sent a byte now and then holds no worker for longer. What is read but not yet used when the
// answer is out (the start of the next request) goes back to the gate with the connection.

#include <chrono>
#include <string>

#include <httplib.h>

namespace mirevast::shell {

class ConnectionStream : public httplib::Stream {
 public:
  struct Timeouts {
    std::chrono::microseconds read;
    std::chrono::microseconds write;
    std::chrono::milliseconds request;  // every read, from the stream's start
  };

  // The socket is non-blocking; it stays open when the stream goes.
  ConnectionStream(int socket, std::string received, Timeouts timeouts);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

  std::string take_unread();

 private:
  ssize_t fill();
  // The read timeout, or what is left of the request's time when that is less.
  std::chrono::microseconds read_wait() const;

  int socket_;
  std::string buffer_;
  std::size_t used_ = 0;
  Timeouts timeouts_;
  std::chrono::steady_clock::time_point reads_end_;
};

}  // namespace mirevast::shell
