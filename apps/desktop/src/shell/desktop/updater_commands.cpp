/*
 * Carries out the page's updater commands on detached threads. What one command leaves for the
 * next sits in a single UpdaterState under a mutex: check stores the offer, download reads it and
 * stores the verified package, and install uses that package up. A command called before its
 * predecessor is refused. Refusals log an English reason and give the page a German text.
 */
#include "shell/desktop/updater_commands.hpp"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "domains/update/updater.hpp"
#include "logging/logging.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::desktop::updater_commands";
constexpr std::string_view kPrefix = "plugin:updater|";

// What the last check offered and the last verified download, until installed.
struct UpdaterState {
  std::mutex mutex;
  std::optional<update::UpdateOffer> offer;
  std::optional<update::VerifiedPackage> package;
};

// Created on first use; the language makes that initialization safe when two command threads
// arrive together.
UpdaterState& state() {
  static UpdaterState instance;
  return instance;
}

commands::Outcome refused(std::string_view log_text, std::string text) {
  logging::warn(kTarget, "update step failed", {{"reason", std::string(log_text)}});
  return commands::refusal(std::move(text));
}

commands::Outcome check() {
  if (update::configured_updater().base_url.empty()) {
    return refused("no feed in this build", "Updates sind in dieser Ausgabe nicht eingerichtet.");
  }
  auto found = update::check_for_update(update::configured_updater());
  if (!found) {
    return refused(describe(found.error()), "Die Suche nach Updates ist fehlgeschlagen.");
  }
  // Taken only after the network request, so a slow feed does not block other commands.
  std::lock_guard lock(state().mutex);
  state().offer = *found;
  // A package from an earlier offer must not be installed after a new check, even one that found
  // nothing.
  state().package.reset();
  if (!*found) {
    return Json(nullptr);
  }
  const update::UpdateOffer& offer = **found;
  return Json{{"version", offer.version},
              {"currentVersion", update::configured_updater().current_version},
              {"date", offer.pub_date},
              {"body", offer.notes}};
}

commands::Outcome download(const Json& args, const std::shared_ptr<PageEvents>& events) {
  // Copied out under the lock, so the mutex is free during the transfer and a check meanwhile
  // cannot change the offer in use.
  std::optional<update::UpdateOffer> offer;
  {
    std::lock_guard lock(state().mutex);
    offer = state().offer;
  }
  if (!offer) {
    return refused("no update offered", "Es wurde kein Update gefunden, das geladen werden kann.");
  }
  Json channel = args.value("onEvent", Json());
  auto package =
      update::download_update(update::configured_updater(), *offer, [&](const Json& message) {
        // A page that passed no "onEvent" gets the download without progress messages.
        if (!channel.is_null()) {
          events->send_channel(channel, message);
        }
      });
  if (!package) {
    return refused(describe(package.error()),
                   "Das Update konnte nicht geladen oder bestätigt werden.");
  }
  std::lock_guard lock(state().mutex);
  state().package = std::move(*package);
  return Json(nullptr);
}

commands::Outcome install() {
  // Held during the whole installation, so of two simultaneous installs the second waits and then
  // finds no package.
  std::lock_guard lock(state().mutex);
  if (!state().package) {
    return refused("nothing downloaded", "Es liegt kein geprüftes Update zur Installation bereit.");
  }
  std::error_code ec;
  // The link names the file this process runs from, which is the one to replace.
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return refused(ec.message(), "Das Update konnte nicht installiert werden.");
  }
  if (auto installed = update::install_update(*state().package, program); !installed) {
    return refused(describe(installed.error()), "Das Update konnte nicht installiert werden.");
  }
  // Dropped only on success; after a failed installation the package stays for another try.
  state().package.reset();
  logging::info(kTarget, "update installed");
  return Json(nullptr);
}

commands::Outcome run(std::string_view command, const Json& args,
                      const std::shared_ptr<PageEvents>& events) {
  if (command == "check") {
    return check();
  }
  if (command == "download") {
    return download(args, events);
  }
  if (command == "install") {
    return install();
  }
  // Download and install in one go; a refused download is answered as it is. The download has
  // released the mutex by the time install() locks it.
  auto downloaded = download(args, events);
  return downloaded ? install() : downloaded;
}

}  // namespace

bool is_updater_command(std::string_view key) {
  return key.starts_with(kPrefix);
}

// The key must have passed is_updater_command, since the prefix is cut off by length alone:
// "plugin:updater|check" becomes "check". The thread outlives this call, so it gets copies of the
// command and arguments.
void run_updater_command(std::string_view key, const Json& args, std::shared_ptr<PageEvents> events,
                         std::function<void(commands::Outcome)> answer) {
  std::thread([command = std::string(key.substr(kPrefix.size())), args, events = std::move(events),
               answer = std::move(answer)] {
    answer(run(command, args, events));
  }).detach();
}

}  // namespace mirevast::shell
