/*
 * Moves the work to the heap, where an idle source runs it once and its destroy notify frees it.
 */
#include "shell/desktop/main_loop.hpp"

#include <glib.h>

namespace mirevast::shell {

void post_to_main(std::function<void()> work) {
  auto* held = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Keeps the source from running again.
        return G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace mirevast::shell
