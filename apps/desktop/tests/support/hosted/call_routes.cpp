/*
 * Turns a request into a call of a registered handler and writes the handler's reply as the
 * response. Both routes look up the name first and finish in answer_reply, which sends a fixed
 * body or a stream. serve_rpc is handed a known user, while serve_function identifies the caller
 * itself, because the registration decides whether a token is required.
 */
#include "support/hosted/call_routes.hpp"

#include "support/hosted/json_answer.hpp"

namespace mirevast::testing::hosted {

namespace {

void answer_reply(const HostedReply& reply, httplib::Response& response) {
  response.status = reply.status;
  if (!reply.stream) {
    response.set_content(reply.body, reply.content_type);
    return;
  }
  // The writer is copied into the provider because sending goes on after this function returns.
  // Returning false breaks the response off; done() ends it properly.
  response.set_chunked_content_provider(
      reply.content_type, [write = reply.stream](std::size_t, httplib::DataSink& sink) {
        if (!write(sink)) {
          return false;
        }
        sink.done();
        return true;
      });
}

}  // namespace

void serve_rpc(const HandlerTable& handlers, const AuthenticatedUser& user,
               const httplib::Request& request, httplib::Response& response) {
  const std::string name = request.path.substr(kRpcPrefix.size());
  const auto handler = handlers.rpc(name);
  if (!handler) {
    answer_rest_error(response,
                      {404, "PGRST202",
                       "Could not find the function public." + name + " in the schema cache", ""});
    return;
  }
  // An empty body means no arguments. Malformed JSON gives a discarded value instead of an
  // exception and fails the object check below.
  Json arguments =
      request.body.empty() ? Json::object() : Json::parse(request.body, nullptr, false);
  if (!arguments.is_object()) {
    answer_rest_error(response, invalid_json_body());
    return;
  }
  answer_reply((*handler)({user, std::move(arguments), request}), response);
}

void serve_function(const HandlerTable& handlers, const Identities& identities,
                    const httplib::Request& request, httplib::Response& response) {
  const std::string_view rest = std::string_view(request.path).substr(kFunctionsPrefix.size());
  const auto function = handlers.function(rest.substr(0, rest.find('/')));
  if (!function) {
    answer_json(response, 404,
                {{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
    return;
  }
  auto user = identities.of(request);
  // Where sign-in is optional, a missing or bad token only leaves the caller empty.
  if (!user && function->access == FunctionAccess::signed_in) {
    answer_rest_error(response, user.error());
    return;
  }
  // A body that is empty or not JSON reaches the handler as null, next to the raw request.
  Json body = Json::parse(request.body, nullptr, false);
  if (body.is_discarded()) {
    body = nullptr;
  }
  std::optional<AuthenticatedUser> caller;
  if (user) {
    caller = std::move(*user);
  }
  answer_reply(function->handler({std::move(caller), std::move(body), request}), response);
}

}  // namespace mirevast::testing::hosted
