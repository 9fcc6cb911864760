#pragma once
// Renames one header in a stream of HTTP/1.1 requests as their bytes arrive, leaving request
// lines, other headers and bodies alone. Bodies are passed over by their Content-Length; after
// a chunked body the rest of the connection passes unchanged.

#include <cstdint>
#include <string>
#include <string_view>

namespace mirevast::testing::hosted {

class RequestHeaderRenamer {
 public:
  RequestHeaderRenamer(std::string from, std::string to);

  // The bytes that may go on now; a header line is held back until it is complete.
  std::string pass(std::string_view bytes);

 private:
  enum class State { headers, body, unchanged };

  std::string header_line(const std::string& line);
  void end_of_headers();

  std::string from_;  // lower-case, with the colon
  std::string to_;
  State state_ = State::headers;
  std::string line_;
  std::uint64_t content_length_ = 0;
  bool chunked_ = false;
  std::uint64_t body_left_ = 0;
};

}  // namespace mirevast::testing::hosted
