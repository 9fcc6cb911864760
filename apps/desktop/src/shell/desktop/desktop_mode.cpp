#include "shell/desktop/desktop_mode.hpp"

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/startup.hpp"
#include "domains/settings/settings_service.hpp"
#include "domains/shop_sign_in/auth_deep_link.hpp"
#include "domains/shop_sign_in/pending_logins.hpp"
#include "domains/voice/wake/wake_toggle.hpp"
#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/build_info.hpp"
#include "runtime/identity.hpp"
#include "shell/application_id.hpp"
#include "shell/desktop/app_config.hpp"
#include "shell/desktop/app_scheme.hpp"
#include "shell/desktop/application_context.hpp"
#include "shell/desktop/bridge.hpp"
#include "shell/desktop/bus_holder.hpp"
#include "shell/desktop/deep_link_registration.hpp"
#include "shell/desktop/launch_args.hpp"
#include "shell/desktop/main_loop.hpp"
#include "shell/desktop/main_window.hpp"
#include "shell/desktop/page_events.hpp"
#include "shell/desktop/process_restart.hpp"
#include "shell/desktop/refusal_window.hpp"
#include "shell/desktop/tray.hpp"
#include "shell/desktop/web_policies.hpp"
#include "shell/desktop/web_process_recovery.hpp"
#include "shell/profile_instance.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::desktop";
// Lets a WebDriver session drive window "main" (the window tests); off otherwise.
constexpr std::string_view kAutomationFlag = "--automation";
constexpr std::string_view kLinkOfAnotherProfile =
    "Dieser Anmelde-Link gehört zu einer Anmeldung, die auf einem anderen Profil von Mirevast "
    "begonnen wurde, und dort läuft Mirevast gerade nicht. Starte Mirevast auf jenem Profil und "
    "melde dich dort erneut an.";

class DesktopShell : public tray::TrayActions {
 public:
  DesktopShell(GtkApplication* gtk_app, ApplicationContext context, app::PlatformFactory platform)
      : gtk_app_(gtk_app), context_(std::move(context)), platform_(std::move(platform)) {}

  // A refusal known before the application runs, which its start then shows.
  void refuse_at_start(app::StartupFailure failure) { refused_before_start_ = std::move(failure); }
  int start(const std::vector<std::string>& args);
  void second_start(const std::vector<std::string>& args);
  // The toolkit ends the run with 0 once the last window closed, the refusal's included.
  bool refused() const { return refused_; }
  // After the run: a start still under way (its window closed meanwhile) is waited for, and what
  // it built is stopped like the running program's.
  void finish() {
    if (setting_up_.joinable()) {
      setting_up_.join();
    }
    if (auto left = take_set_up()) {
      if (*left) {
        app_ = std::move(**left);
      } else {
        app::report_startup_failure(left->error());
        refused_ = true;
      }
    }
    if (app_) {
      app_->tasks->stop();
    }
  }

  bool main_visible() override { return gtk_widget_get_visible(GTK_WIDGET(main_.window)) != 0; }
  void show_main() override { bring_forward(main_.window); }
  void hide_main() override { gtk_widget_hide(GTK_WIDGET(main_.window)); }
  void quit() override { g_application_quit(G_APPLICATION(gtk_app_)); }
  void end_conversation() override { voice::end_conversation(*app_->state); }
  void toggle_wake_word() override {
    runtime::AppState* const state = app_->state.get();
    state->tasks->spawn([state] { voice::run_wake_word_toggle(*state); });
  }

 private:
  using SetUp = std::expected<std::unique_ptr<app::App>, app::StartupFailure>;

  void open_main_window(bool automation, bool shown);
  // Off the main loop, so that the window draws its page and answers while the start works (an
  // upgrade of a large database takes many seconds); its outcome comes back to the main loop.
  void set_up_aside(std::vector<std::string> args);
  void finish_start(const std::vector<std::string>& args);
  // The window of a start that was not into the tray went there by a close meanwhile.
  bool closed_while_starting() const {
    return shown_at_start_ && !gtk_widget_get_visible(GTK_WIDGET(main_.window));
  }
  std::optional<SetUp> take_set_up();
  void allow_automation(WebKitWebContext* context);
  void announce_links(const std::vector<std::string>& args);
  int refuse(const app::StartupFailure& failure);

  GtkApplication* gtk_app_;
  const ApplicationContext context_;
  const app::PlatformFactory platform_;
  std::shared_ptr<PageEvents> events_ = std::make_shared<PageEvents>();
  BridgeTarget bridge_;
  MainWindow main_;
  std::unique_ptr<app::App> app_;
  // Held from the first start on, so a served page or another window on this profile hands over.
  std::unique_ptr<ProfileClaim> profile_;
  std::optional<app::StartupFailure> refused_before_start_;
  bool refused_ = false;
  // While a refusal shows; cleared when its window goes.
  GtkWindow* refusal_ = nullptr;
  gulong close_while_starting_ = 0;
  bool shown_at_start_ = false;
  // The start under way, and what it built once it is done, until the main loop takes it.
  std::thread setting_up_;
  std::mutex set_up_mutex_;
  std::optional<SetUp> set_up_;
};

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_COMMITTED) {
    static_cast<PageEvents*>(data)->page_replaced();
  }
}

WebKitWebView* view_for_automation(WebKitAutomationSession*, gpointer data) {
  return static_cast<WebKitWebView*>(data);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(runtime::kProductName).c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(view_for_automation), data);
}

void DesktopShell::allow_automation(WebKitWebContext* context) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), main_.view);
}

void DesktopShell::open_main_window(bool automation, bool shown) {
  shown_at_start_ = shown;
  WebKitWebContext* context = webkit_web_context_get_default();
  register_app_scheme(context, &context_.files);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  main_ = create_main_window(gtk_app_, content, context_.icon.get(), automation);
  // Closed by the user while the start works, it is gone when the start is done.
  g_object_add_weak_pointer(G_OBJECT(main_.window), reinterpret_cast<gpointer*>(&main_.window));
  bridge_ = {main_.view, main_.window, events_, nullptr, {}};
  install_bridge(content, &bridge_);
  g_object_unref(content);
  events_->attach(main_.view);
  install_navigation_policy(main_.view);
  install_web_process_recovery(main_.view);
  g_signal_connect(main_.view, "load-changed", G_CALLBACK(on_load_changed), events_.get());
  if (automation) {
    allow_automation(context);
  }
  webkit_web_view_load_uri(main_.view, std::string(kStartPage).c_str());
  // Closed while the start works, the window goes to the tray, as the setting has it until it
  // is read; once it is, its own handler takes over.
  close_while_starting_ =
      install_close_handler(main_.window, std::make_shared<std::atomic<bool>>(true));
  // A start into the tray loads the page in a window that is not on the screen.
  if (shown) {
    gtk_widget_show_all(GTK_WIDGET(main_.window));
  } else {
    gtk_widget_show_all(GTK_WIDGET(main_.view));
    gtk_widget_realize(GTK_WIDGET(main_.window));
  }
}

// The links of a start or of a second start go to the sign-in's return handler; its events wait
// in PageEvents until the page listens.
void DesktopShell::announce_links(const std::vector<std::string>& args) {
  const auto links = deep_links_in(args);
  if (!links.empty()) {
    shop_sign_in::forward_auth_deep_links(links, shop_sign_in::pending_logins(), *events_);
  }
}

// The refusal on standard error, as for a start without a window, and in a window of its own; the
// start lets go of what it took, so nothing is handed to a program that only shows why it stopped.
// The program ends with the refusal's status once that window is closed.
int DesktopShell::refuse(const app::StartupFailure& failure) {
  app::report_startup_failure(failure);
  refused_ = true;
  refusal_ = show_refusal_window(gtk_app_, failure.text, context_.icon.get());
  g_object_add_weak_pointer(G_OBJECT(refusal_), reinterpret_cast<gpointer*>(&refusal_));
  if (main_.window != nullptr) {
    gtk_widget_destroy(GTK_WIDGET(main_.window));
    main_ = MainWindow{};
  }
  finish();
  app_.reset();
  profile_.reset();
  return 1;
}

int DesktopShell::start(const std::vector<std::string>& args) {
  if (refused_before_start_) {
    return refuse(*refused_before_start_);
  }
  auto claimed = claim_profile_of_start(BesideRunning::hand_over);
  if (std::holds_alternative<HandedOver>(claimed)) {
    return 0;
  }
  if (const auto* refused = std::get_if<app::StartupFailure>(&claimed)) {
    return refuse(*refused);
  }
  profile_ = std::move(std::get<std::unique_ptr<ProfileClaim>>(claimed));
  // The outcome of the registration does not matter to the start.
  (void)register_deep_link_scheme();
  open_main_window(std::ranges::find(args, kAutomationFlag) != args.end(),
                   !launched_minimized(args));
  set_up_aside(args);
  return 0;
}

void DesktopShell::set_up_aside(std::vector<std::string> args) {
  setting_up_ = std::thread([this, args = std::move(args)] {
    auto built = app::setup_app(
        events_, platform_,
        [claim = profile_.get()](const std::string& text) { claim->answer_starting(text); });
    {
      std::lock_guard held(set_up_mutex_);
      set_up_ = std::move(built);
    }
    post_to_main([this, args] { finish_start(args); });
  });
}

std::optional<DesktopShell::SetUp> DesktopShell::take_set_up() {
  std::lock_guard held(set_up_mutex_);
  return std::exchange(set_up_, std::nullopt);
}

void DesktopShell::finish_start(const std::vector<std::string>& args) {
  setting_up_.join();
  auto built = take_set_up();
  if (!built) {
    return;
  }
  if (!*built) {
    refuse(built->error());
    return;
  }
  app_ = std::move(**built);
  if (main_.window == nullptr) {
    quit();  // what the start built is stopped as the run ends
    return;
  }
  log_compositing_path(main_.compositing);
  start_bridge(bridge_, app_.get());
  announce_links(args);
  auto icon_folder = std::filesystem::path(g_get_user_runtime_dir()) / runtime::kAppIdentifier;
  if (auto tray = tray::build_tray(*this, context_.icon.get(), icon_folder); !tray) {
    refuse(tray.error());
    return;
  }
  const auto& minimize_to_tray = app_->state->service<settings::SettingsService>().minimize_to_tray;
  g_signal_handler_disconnect(main_.window, close_while_starting_);
  install_close_handler(main_.window, minimize_to_tray);
  if (closed_while_starting() && !minimize_to_tray->load()) {
    quit();
    return;
  }
  install_microphone_permission_handler(main_.view);
  app::start_background_tasks(*app_);
  profile_->answer_with([this] {
    post_to_main([this] { show_main(); });
    return RunningProgram{RunningProgram::Kind::window, {}};
  });
  logging::info(kTarget, "window main is ready");
}

void DesktopShell::second_start(const std::vector<std::string>& args) {
  if (refusal_ != nullptr) {
    gtk_window_present(refusal_);
    return;
  }
  if (main_.window == nullptr) {
    return;  // ended after a refusal: nothing runs to take the links
  }
  bring_forward(main_.window);
  announce_links(args);
}

std::vector<std::string> arguments_of(GApplicationCommandLine* command_line) {
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(command_line, &argc);
  std::vector<std::string> args(argv, argv + argc);
  g_strfreev(argv);
  return args;
}

int on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer data) {
  auto& shell = *static_cast<DesktopShell*>(data);
  static bool started = false;
  auto args = arguments_of(command_line);
  if (started) {
    shell.second_start(args);
    return 0;
  }
  started = true;
  return shell.start(args);
}

std::optional<std::string_view> scope_variable() {
  const char* value = std::getenv("MIREVAST_CREDENTIAL_SCOPE");
  return value == nullptr ? std::nullopt : std::optional<std::string_view>(value);
}

// How the bus names this start's own profile; the default one when the data folder is unknown,
// which the start then refuses.
std::optional<std::string> own_profile() {
  auto dir = runtime::data_dir();
  return dir ? runtime::named_profile(*dir) : std::nullopt;
}

// The view paints its tiles on the processor. Painted through GL, every tile and Skia's texture
// cache sit in GL's memory as well, which a software rasterizer (no GPU driver, a virtual
// display) keeps inside the web process: about 80 MB of the home page's 650 there. Set before
// any thread starts and before the web process inherits the environment; a value the user set
// stands.
void paint_tiles_on_processor() {
  g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

// The page's script engine makes a full collection only once 32 MB were allocated since the
// last one; the pages left behind (their detached elements, held by their script objects) stay
// until then, and the window's pages allocate less than that, so every page visited stayed: the
// web process grew by about 45 % over 50 page switches. From 8 MB on it collects them as it goes
// (about 16 % then). Set before the web process inherits the environment; a value the user set
// stands.
void collect_pages_left_behind() {
  g_setenv("JSC_largeHeapSize", "8388608", FALSE);
}

}  // namespace

int run_desktop_mode(int argc, char** argv, const app::PlatformFactory& platform) {
  paint_tiles_on_processor();
  collect_pages_left_behind();
  ApplicationContext context = create_application_context(embedded_front_end());
  std::error_code ec;
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A start with a link of another profile is handed to that profile's program.
  const std::optional<std::string> own = own_profile();
  const std::optional<std::string> linked =
      profile_of_links(std::vector<std::string>(argv, argv + argc));
  const std::string id = application_id(scope_variable(), linked ? linked : own);
  GtkApplication* gtk_app = gtk_application_new(id.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
  DesktopShell shell(gtk_app, std::move(context), platform);
  if (auto unanswering = unanswering_bus_holder(id)) {
    // Shown beside the holder, which keeps the name.
    g_application_set_flags(
        G_APPLICATION(gtk_app),
        GApplicationFlags(G_APPLICATION_HANDLES_COMMAND_LINE | G_APPLICATION_NON_UNIQUE));
    shell.refuse_at_start(std::move(*unanswering));
  } else if (linked && linked != own) {
    // Only seen when no program of that profile took the start.
    shell.refuse_at_start(std::string(kLinkOfAnotherProfile));
  }
  g_signal_connect(gtk_app, "command-line", G_CALLBACK(on_command_line), &shell);
  int status = g_application_run(G_APPLICATION(gtk_app), argc, argv);
  if (shell.refused()) {
    status = 1;
  }
  shell.finish();
  g_object_unref(gtk_app);
  if (!ec) {
    restart_if_requested(program, id, argv);
  }
  return status;
}

}  // namespace mirevast::shell
