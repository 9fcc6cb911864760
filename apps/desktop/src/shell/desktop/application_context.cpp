/*
 * Gathers the embedded front end and the icon, and stops the start when either is unusable.
 * build_context reports by throwing; create_application_context runs it on a thread with a stack
 * of set size and turns a failed outcome into the end of the process.
 */
#include "shell/desktop/application_context.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "shell/desktop/stack_thread.hpp"
#include "shell/desktop/window_icon.hpp"

namespace mirevast::shell {

namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;
constexpr int kContextFailedStatus = 101;

[[noreturn]] void fail(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  // _Exit runs no destructors or exit handlers and need not flush streams, so the text is flushed
  // first.
  std::_Exit(kContextFailedStatus);
}

}  // namespace

ApplicationContext build_context(EmbeddedTable table) {
  EmbeddedFrontEndFiles files(table);
  if (!files.read_file("/index.html")) {
    throw std::runtime_error("the front end carries no start page");
  }
  GdkPixbuf* icon = default_window_icon();
  if (icon == nullptr) {
    throw std::runtime_error("the window icon could not be made");
  }
  return ApplicationContext{files, std::shared_ptr<GdkPixbuf>(icon, g_object_unref)};
}

ApplicationContext create_application_context(EmbeddedTable table) {
  // Empty until the build succeeds: only the finished case reaches the dereference below, as fail
  // never returns.
  std::optional<ApplicationContext> context;
  switch (run_on_thread_with_stack(kContextStackBytes,
                                   [&] { context.emplace(build_context(table)); })) {
    case ThreadOutcome::not_created:
      fail("unable to create thread with 8MiB stack");
    case ThreadOutcome::failed:
      fail("the generated application context failed during its creation");
    case ThreadOutcome::finished:
      break;
  }
  return std::move(*context);
}

}  // namespace mirevast::shell
