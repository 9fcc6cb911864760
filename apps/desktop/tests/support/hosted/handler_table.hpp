#pragma once
// The database functions ("/rest/v1/rpc/<name>") and hosted functions ("/functions/v1/<name>")
// a test has registered. Handlers are copied out before they run, so a handler may register
// others or use the backend's database without holding anything.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "support/hosted/hosted_call.hpp"

namespace mirevast::testing::hosted {

struct RegisteredFunction {
  HostedHandler handler;
  FunctionAccess access = FunctionAccess::signed_in;
};

class HandlerTable {
 public:
  void set_rpc(std::string name, HostedHandler handler);
  void set_function(std::string name, RegisteredFunction function);
  std::optional<HostedHandler> rpc(std::string_view name) const;
  std::optional<RegisteredFunction> function(std::string_view name) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, HostedHandler, std::less<>> rpcs_;
  std::map<std::string, RegisteredFunction, std::less<>> functions_;
};

}  // namespace mirevast::testing::hosted
