#pragma once
// The one test for places where programs keep credentials: key folders, browser profiles,
// keyrings and password stores, ".env" files, the configuration and cache folders below the
// home folder, and this program's own data and logs. Nothing is opened, written, moved,
// deleted or released there; only the website projects in the data folder may be opened.

#include <string_view>

namespace mirevast::app_control {

// "~" and "~/…" stand for the home folder. A name that is a credential folder elsewhere (a
// browser's "chromium") does not count as the last part of a path when it names a file there.
bool is_credential_path(std::string_view path);

// The same test for a path that a program is to open: the website projects in this program's
// data folder are the user's own pages, which a browser may show. The rest of that folder, and
// a link that leads out of the projects, stay closed.
bool is_credential_path_to_open(std::string_view path);

}  // namespace mirevast::app_control
