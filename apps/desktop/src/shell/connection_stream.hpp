#pragma once
// One connection of serve mode as an httplib stream, while a worker answers a request on it:
// first the bytes the head gate has already read, then the socket, waiting at most the read
// timeout for each piece. What is read but not yet used when the answer is out (the start of
// the next request) goes back to the gate with the connection.

#include <chrono>
#include <string>

#include <httplib.h>

namespace mirevast::shell {

class ConnectionStream : public httplib::Stream {
 public:
  struct Timeouts {
    std::chrono::microseconds read;
    std::chrono::microseconds write;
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

  int socket_;
  std::string buffer_;
  std::size_t used_ = 0;
  Timeouts timeouts_;
};

}  // namespace mirevast::shell
