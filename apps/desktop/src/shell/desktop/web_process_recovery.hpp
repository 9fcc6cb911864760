#pragma once
// A page whose web process crashed comes back: the view loads its page again at the route it
// showed, instead of standing blank until the program is restarted. A software rasterizer can
// take the web process down while a canvas is resized or released; the program and its data
// are not touched by that. A page that crashes again at once is not reloaded without end.

#include <webkit2/webkit2.h>

namespace mirevast::shell {

void install_web_process_recovery(WebKitWebView* view);

}  // namespace mirevast::shell
