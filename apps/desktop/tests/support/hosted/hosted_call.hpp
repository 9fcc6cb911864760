#pragma once
// What a test's database-function (RPC) or hosted-function handler receives and answers. The
// backend has checked the publishable key and, where the route demands it, the bearer token
// before the handler runs; the handler sees whose request it is and decides the rest itself.

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"

namespace mirevast::testing {

struct AuthenticatedUser {
  std::string id;
  std::string email;
  std::vector<std::string> organization_ids;  // its memberships, in the order they were made
};

struct HostedCall {
  // Always set on RPC routes and on functions that require a signed-in user; on a function
  // open to the publishable key alone, set only when a valid bearer token came along.
  std::optional<AuthenticatedUser> user;
  // The request body as JSON: on RPC routes always an object (empty when no body came, since
  // a function without arguments is called so); on functions null when it is empty or not JSON.
  Json body;
  const httplib::Request& request;
};

struct HostedReply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json; charset=utf-8";
  // Set: the body is written by this instead, chunk by chunk as it goes (a streamed answer);
  // it answers false when the client went away.
  std::function<bool(httplib::DataSink&)> stream = nullptr;
};

using HostedHandler = std::function<HostedReply(const HostedCall&)>;

enum class FunctionAccess { signed_in, publishable_key };

}  // namespace mirevast::testing
