/*
 * Registers one handler for the front end's scheme and answers its requests from the embedded
 * files. WebKit hands a request to answer_request, which looks the path up, wraps the body in a
 * stream and attaches the headers, or finishes with a not-found error. The files travel as the
 * handler's untyped user data, so registration and handler must agree on their type.
 */
#include "shell/desktop/app_scheme.hpp"

#include <string>

#include <libsoup/soup.h>

#include "shell/desktop/app_config.hpp"
#include "shell/front_end_requests.hpp"

namespace mirevast::shell {

namespace {

std::string mime_type(const std::string& content_type) {
  // Without a ';', find gives npos and the whole text stays; "text/html; charset=utf-8" becomes
  // "text/html".
  return content_type.substr(0, content_type.find(';'));
}

void answer_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& files = *static_cast<const EmbeddedFrontEndFiles*>(data);
  auto file = resolve_front_end_request(files, webkit_uri_scheme_request_get_path(request));
  if (!file) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto size = static_cast<gint64>(file->body.size());
  // g_bytes_new copies the body, so the stream does not depend on file after the return.
  GBytes* bytes = g_bytes_new(file->body.data(), file->body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, mime_type(file->content_type).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", file->content_type.c_str());
  if (file->policy) {
    soup_message_headers_append(headers, "Content-Security-Policy", file->policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The response holds its own reference to the stream, and the stream to the bytes; only the
  // local references go here.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const EmbeddedFrontEndFiles* files) {
  std::string scheme(kAppScheme);
  // The null destroy callback leaves the files with the caller.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer_request,
                                         const_cast<EmbeddedFrontEndFiles*>(files), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace mirevast::shell
