#pragma once
// The options object the page hands to the native dialogs, read into plain values before any
// window is touched, so a malformed object is refused with a German text and opens nothing.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"

namespace mirevast::shell {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" matches every file
};

struct FileDialogOptions {
  std::string title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
  bool multiple = false;   // open only
  bool directory = false;  // open only: choose folders
};

enum class MessageKind { info, warning, error };

struct MessageDialogOptions {
  std::string message;
  std::string title;
  MessageKind kind = MessageKind::info;
  std::optional<std::string> ok_label;
};

std::expected<FileDialogOptions, std::string> read_file_dialog_options(const Json& args);
std::expected<MessageDialogOptions, std::string> read_message_dialog_options(const Json& args);

// The glob a filter uses for one extension, case-insensitive: "pdf" gives "*.[pP][dD][fF]".
std::string extension_pattern(const std::string& extension);

}  // namespace mirevast::shell
