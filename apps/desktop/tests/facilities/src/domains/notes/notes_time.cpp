/*
 * Builds zero-padded timestamps and takes a request's CA file from the environment.
 */
#include "domains/notes/notes_time.hpp"

std::string stamp(const Parts& p) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", p.y, p.mo, p.d, p.h, p.mi, p.s);
}

void route(net::HttpRequest& request) {
  request.ca_file = std::getenv("NOTES_CA");
}
