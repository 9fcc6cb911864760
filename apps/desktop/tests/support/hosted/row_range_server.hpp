#pragma once
// The HTTP server of the stand-in. cpp-httplib answers 416 to any request whose "Range" header
// is not a byte range, before a handler sees it, yet the REST interface's ranges count rows
// ("Range: 0-24"). This server renames that header while the request is read, so that the
// library lets it through, and with_range_header gives it back its name for the handlers.

#include <httplib.h>

namespace mirevast::testing::hosted {

class RowRangeServer : public httplib::Server {
 private:
  // The library's own keep-alive loop, over a stream that renames the header.
  bool process_and_close_socket(socket_t sock) override;
};

// A copy of the request with the header under its own name again.
httplib::Request with_range_header(const httplib::Request& request);

}  // namespace mirevast::testing::hosted
