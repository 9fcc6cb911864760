// A small GTK window for the tests that act on the desktop: a text field, a password field and
// a button, placed where the test says, with the field's text written to a file on every
// change so that a test can see what arrived. It closes itself after a while so that a failed
// test leaves nothing behind.
//
//   mirevast-test-window --x 100 --y 100 --width 800 --height 600 --focus text|password|button
//                        --echo FILE [--title TEXT] [--seconds 60]

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
  int x = 100;
  int y = 100;
  int width = 800;
  int height = 600;
  std::string focus = "text";
  std::string echo;
  std::string title = "Testfenster";
  int seconds = 60;
};

Options read_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--x") {
      options.x = std::atoi(value);
    } else if (name == "--y") {
      options.y = std::atoi(value);
    } else if (name == "--width") {
      options.width = std::atoi(value);
    } else if (name == "--height") {
      options.height = std::atoi(value);
    } else if (name == "--focus") {
      options.focus = value;
    } else if (name == "--echo") {
      options.echo = value;
    } else if (name == "--title") {
      options.title = value;
    } else if (name == "--seconds") {
      options.seconds = std::atoi(value);
    }
  }
  return options;
}

void write_text(GtkEditable* field, gpointer path) {
  FILE* file = std::fopen(static_cast<const char*>(path), "wb");
  if (file == nullptr) {
    return;
  }
  gchar* text = gtk_editable_get_chars(field, 0, -1);
  std::fputs(text, file);
  g_free(text);
  std::fclose(file);
}

gboolean quit_now(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const Options options = read_options(argc, argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), options.width, options.height);
  gtk_window_move(GTK_WINDOW(window), options.x, options.y);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  GtkWidget* text = gtk_entry_new();
  GtkWidget* password = gtk_entry_new();
  gtk_entry_set_visibility(GTK_ENTRY(password), FALSE);
  GtkWidget* button = gtk_button_new_with_label("Knopf");
  gtk_box_pack_start(GTK_BOX(box), text, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), password, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  static std::string echo_path;
  echo_path = options.echo;
  if (!echo_path.empty()) {
    g_signal_connect(text, "changed", G_CALLBACK(write_text), echo_path.data());
  }
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  GtkWidget* focused = options.focus == "password" ? password
                       : options.focus == "button" ? button
                                                   : text;
  gtk_widget_grab_focus(focused);
  g_timeout_add_seconds(static_cast<guint>(options.seconds), quit_now, nullptr);
  gtk_main();
  return 0;
}
