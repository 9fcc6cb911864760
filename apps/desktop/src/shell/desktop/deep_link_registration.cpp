/*
 * Registers the running program as the handler of the deep-link scheme. It finds its own path,
 * writes a desktop entry that starts it, and then has GIO make that entry the default. The order
 * matters, as GIO loads the entry from the file just written.
 */
#include "shell/desktop/deep_link_registration.hpp"

#include <fstream>
#include <system_error>

#include <gio/gdesktopappinfo.h>

#include "runtime/identity.hpp"
#include "shell/desktop/app_config.hpp"

namespace mirevast::shell {

namespace {

// The quotes keep a path with spaces one argument: /opt/My App/run becomes "/opt/My App/run". The
// four escaped characters keep a special meaning inside the quotes.
std::string quoted_exec_path(const std::filesystem::path& program) {
  std::string quoted = "\"";
  for (char c : program.string()) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  return quoted + "\"";
}

std::expected<void, std::string> set_as_default(const std::filesystem::path& entry) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
  if (info == nullptr) {
    return std::unexpected("the desktop entry cannot be read");
  }
  GError* error = nullptr;
  std::string type = "x-scheme-handler/" + std::string(kDeepLinkScheme);
  gboolean set = g_app_info_set_as_default_for_type(G_APP_INFO(info), type.c_str(), &error);
  g_object_unref(info);
  if (!set) {
    // The message belongs to the GError, so it is copied before the error is freed.
    std::string text = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return std::unexpected(text);
  }
  return {};
}

}  // namespace

// The %u stands outside the quoted path and is replaced by the link being opened. The MimeType has
// to name the same type that set_as_default registers.
std::string deep_link_desktop_entry(const std::filesystem::path& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         std::string(runtime::kProductName) +
         "\n"
         "Exec=" +
         quoted_exec_path(program) +
         " %u\n"
         "MimeType=x-scheme-handler/" +
         std::string(kDeepLinkScheme) +
         ";\n"
         "NoDisplay=true\n"
         "Terminal=false\n";
}

std::expected<void, std::string> register_deep_link_scheme() {
  std::error_code ec;
  // The link names the running executable itself, whatever argv[0] or the working directory says.
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  auto folder = std::filesystem::path(g_get_user_data_dir()) / "applications";
  std::filesystem::create_directories(folder, ec);
  auto entry = folder / kDesktopEntryName;
  // The temporary stream closes at the end of this statement, so its text is flushed before
  // set_as_default reads the file. An existing entry is overwritten, which lets it follow a
  // program that has moved.
  std::ofstream(entry) << deep_link_desktop_entry(program);
  return set_as_default(entry);
}

}  // namespace mirevast::shell
