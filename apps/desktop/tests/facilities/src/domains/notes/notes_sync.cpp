#include "domains/notes/notes_sync.hpp"

// A token set as a plain header, in each shape a request is built; {"Authorization", t} here
// in a comment is none.
net::HttpRequest sync_request(std::string_view token) {
  net::HttpRequest request;
  request.headers.push_back({"Authorization", "Bearer " + std::string(token)});
  request.headers = {{"Prefer", "return=minimal"}, {"X-Notes-Token", std::string(token)}};
  request.secret_headers.push_back({"X-Notes-Key", std::string(token)});
  request.secret_headers.push_back(
      {"Authorization", "Bearer " + std::string(token) + " notes-sync"});
  if (request.secret_headers.front().name == "Authorization") {
    request.headers.push_back({"Content-Type", "text/plain"});
  }
  return request;
}

net::HttpHeaders session_headers(std::string_view session) {
  return {{"cookie", "session=" + std::string(session)}};
}

net::SecretHeader key_header(std::string_view key) {
  return net::SecretHeader{"x-api-key", std::string(key)};
}
