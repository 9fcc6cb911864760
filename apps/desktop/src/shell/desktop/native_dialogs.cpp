/*
 * Shows the page's open, save and message dialogs without blocking the main loop.
 * run_dialog_command reads the options first and answers with a refusal if they are malformed;
 * otherwise it hands the responder to a dialog. Showing returns at once, so the responder waits on
 * the heap until the dialog's "response" signal, whose handler takes it back, disposes of the
 * dialog and answers.
 */
#include "shell/desktop/native_dialogs.hpp"

#include <filesystem>
#include <memory>
#include <string>

#include "shell/desktop/dialog_options.hpp"

namespace mirevast::shell {

namespace {

// Lives from show_file_chooser to on_chooser_response and carries what the response needs once the
// options are gone.
struct PendingChooser {
  commands::Responder answer;
  bool multiple = false;
};

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      // Extensions within one filter add up: a file matching one of the patterns is shown.
      gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
}

// A folder opens the chooser there; a file path preselects it (open) or names the new file in
// its folder (save); a bare name is only the suggested name.
void apply_default_path(GtkFileChooser* chooser, const std::string& value, bool saving) {
  std::filesystem::path path(value);
  // With an error code the file system tests report failure as false instead of throwing, so an
  // unreadable path merely counts as not there.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  // For "/docs/a.pdf" this is "/docs"; for a bare "a.pdf" it is empty and the chooser keeps its
  // own folder.
  std::filesystem::path folder = path.parent_path();
  if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
    gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  }
  if (saving) {
    // When saving, the file need not exist yet, so just its name is suggested; preselecting for
    // open needs a file that is there.
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else if (std::filesystem::exists(path, ec)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
}

// Gives a list with multiple, otherwise the first path alone, and null in both cases when nothing
// was chosen.
Json chosen_paths(GtkFileChooser* chooser, bool multiple) {
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  Json paths = Json::array();
  for (GSList* item = names; item != nullptr; item = item->next) {
    paths.push_back(static_cast<const char*>(item->data));
  }
  // The caller owns both the list and its strings; the JSON array holds copies by now.
  g_slist_free_full(names, g_free);
  if (multiple) {
    return paths.empty() ? Json(nullptr) : paths;
  }
  return paths.empty() ? Json(nullptr) : paths.front();
}

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes ownership back from the signal's data pointer, so the pending state is freed however the
  // handler ends.
  std::unique_ptr<PendingChooser> pending(static_cast<PendingChooser*>(data));
  Json value = response == GTK_RESPONSE_ACCEPT
                   ? chosen_paths(GTK_FILE_CHOOSER(dialog), pending->multiple)
                   : Json(nullptr);
  // Drops the reference that gtk_file_chooser_native_new gave out. It has to come after
  // chosen_paths, which still reads from the dialog.
  g_object_unref(dialog);
  pending->answer(std::move(value));
}

GtkFileChooserAction chooser_action(bool saving, const FileDialogOptions& options) {
  if (saving) {
    return GTK_FILE_CHOOSER_ACTION_SAVE;
  }
  return options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
}

const char* default_title(bool saving, const FileDialogOptions& options) {
  if (saving) {
    return "Speichern unter";
  }
  return options.directory ? "Ordner wählen" : "Datei öffnen";
}

void show_file_chooser(GtkWindow* parent, bool saving, const FileDialogOptions& options,
                       commands::Responder answer) {
  const char* title =
      options.title.empty() ? default_title(saving, options) : options.title.c_str();
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(title, parent, chooser_action(saving, options),
                                  saving ? "_Speichern" : "_Öffnen", "_Abbrechen");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Saving names one file, so multiple is ignored there, both here and in the pending state that
  // shapes the answer.
  gtk_file_chooser_set_select_multiple(chooser, (!saving && options.multiple) ? TRUE : FALSE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, saving ? TRUE : FALSE);
  add_filters(chooser, options.filters);
  if (options.default_path) {
    apply_default_path(chooser, *options.default_path, saving);
  }
  // The responder has to outlive this function, which returns while the dialog is still open.
  auto* pending = new PendingChooser{std::move(answer), !saving && options.multiple};
  g_signal_connect(native, "response", G_CALLBACK(on_chooser_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning:
      return GTK_MESSAGE_WARNING;
    case MessageKind::error:
      return GTK_MESSAGE_ERROR;
    case MessageKind::info:
      break;
  }
  return GTK_MESSAGE_INFO;
}

void on_message_response(GtkDialog* dialog, gint, gpointer data) {
  std::unique_ptr<commands::Responder> answer(static_cast<commands::Responder*>(data));
  // The box is taken down before the page hears of it. The response code is not looked at: the
  // button and closing the box both answer true.
  gtk_widget_destroy(GTK_WIDGET(dialog));
  (*answer)(Json(true));
}

void show_message(GtkWindow* parent, const MessageDialogOptions& options,
                  commands::Responder answer) {
  // The message goes in as an argument of "%s", so a percent sign in the page's text is shown and
  // not read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      message_type(options.kind), GTK_BUTTONS_NONE, "%s", options.message.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), options.ok_label ? options.ok_label->c_str() : "_OK",
                        GTK_RESPONSE_OK);
  if (!options.title.empty()) {
    gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
  }
  g_signal_connect(dialog, "response", G_CALLBACK(on_message_response),
                   new commands::Responder(std::move(answer)));
  gtk_widget_show_all(dialog);
}

}  // namespace

bool is_dialog_command(std::string_view key) {
  return key == "plugin:dialog|open" || key == "plugin:dialog|save" ||
         key == "plugin:dialog|message";
}

void run_dialog_command(GtkWindow* parent, std::string_view key, const Json& args,
                        commands::Responder answer) {
  // Needs a key that is_dialog_command accepted: a key shorter than the prefix would make substr
  // throw, and a name other than message or save would be handled as open.
  std::string_view command = key.substr(kDialogPrefix.size());
  if (command == "message") {
    auto options = read_message_dialog_options(args);
    if (!options) {
      answer(commands::refusal(options.error()));
      return;
    }
    show_message(parent, *options, std::move(answer));
    return;
  }
  auto options = read_file_dialog_options(args);
  if (!options) {
    answer(commands::refusal(options.error()));
    return;
  }
  show_file_chooser(parent, command == "save", *options, std::move(answer));
}

}  // namespace mirevast::shell
