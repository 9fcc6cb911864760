#include "shell/desktop/refusal_window.hpp"

namespace mirevast::shell {

namespace {

constexpr int kBorder = 24;
constexpr int kSpacing = 16;
// Long enough for a sentence, short enough to read; a path without spaces breaks anywhere. As
// wide at the least as at the most, so the window is as tall as the wrapped text and no taller.
constexpr int kLineCharacters = 72;

GtkWidget* heading() {
  GtkWidget* label = gtk_label_new(nullptr);
  gchar* markup = g_markup_printf_escaped("<span size='large' weight='bold'>%s</span>",
                                          std::string(kRefusalTitle).c_str());
  gtk_label_set_markup(GTK_LABEL(label), markup);
  g_free(markup);
  gtk_widget_set_halign(label, GTK_ALIGN_START);
  return label;
}

GtkWidget* body(const std::string& text) {
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_width_chars(GTK_LABEL(label), kLineCharacters);
  gtk_label_set_max_width_chars(GTK_LABEL(label), kLineCharacters);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
  return label;
}

GtkWidget* close_button(GtkWidget* window) {
  GtkWidget* button = gtk_button_new_with_label("Schließen");
  gtk_widget_set_halign(button, GTK_ALIGN_END);
  g_signal_connect_swapped(button, "clicked", G_CALLBACK(gtk_widget_destroy), window);
  return button;
}

}  // namespace

GtkWindow* show_refusal_window(GtkApplication* app, const std::string& text, GdkPixbuf* icon) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), std::string(kRefusalTitle).c_str());
  gtk_window_set_icon(GTK_WINDOW(window), icon);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_container_set_border_width(GTK_CONTAINER(window), kBorder);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing);
  GtkWidget* button = close_button(window);
  gtk_box_pack_start(GTK_BOX(box), heading(), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), body(text), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  // The window's first focus would select the whole text; the button takes it instead.
  gtk_widget_set_can_default(button, TRUE);
  gtk_window_set_default(GTK_WINDOW(window), button);
  gtk_window_set_focus(GTK_WINDOW(window), button);
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  return GTK_WINDOW(window);
}

}  // namespace mirevast::shell
