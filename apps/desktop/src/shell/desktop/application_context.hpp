#pragma once
// The immutable record window "main" runs with: the embedded front end (files and script
// digests) and the default window icon. The fixed settings are the constants of app_config.hpp
// and the permission tables those of builtin_permissions.hpp. Built once, before the event loop.

#include <memory>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "shell/embedded_files.hpp"

namespace mirevast::shell {

struct ApplicationContext {
  EmbeddedFrontEndFiles files;
  std::shared_ptr<GdkPixbuf> icon;
};

// Throws std::runtime_error when the build carries no readable start page or the icon cannot
// be made: the window would have nothing to show.
ApplicationContext build_context(EmbeddedTable table);

// build_context on a thread with an 8 MiB stack. A thread that cannot be created ends the
// process with "unable to create thread with 8MiB stack"; a failing build with status 101.
ApplicationContext create_application_context(EmbeddedTable table);

}  // namespace mirevast::shell
