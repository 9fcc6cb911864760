#pragma once
// Serves the embedded front end on "mirevast-app://localhost/", a secure, CORS-enabled scheme,
// with the security policy as a response header of every document.

#include <webkit2/webkit2.h>

#include "shell/embedded_files.hpp"

namespace mirevast::shell {

// The files must outlive the context.
void register_app_scheme(WebKitWebContext* context, const EmbeddedFrontEndFiles* files);

}  // namespace mirevast::shell
