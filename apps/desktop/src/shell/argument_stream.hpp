#pragma once
// A command's arguments read as their text arrives, piece by piece. A top-level "bytes" member
// whose value is an array goes straight into a staged file of the data folder as its numbers are
// read (its place in the text keeps a 0), and a file past the largest byte argument is dropped
// at once; the rest of the text is read by read_command_arguments once it has all arrived. A
// file thus costs a small buffer while it arrives, not its size, nor the many times its size
// that a tree of numbers would.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "commands/command.hpp"

namespace mirevast::shell {

struct ReadArguments {
  Json args;
  std::optional<commands::ByteArgument> bytes;
};

class ArgumentStream {
 public:
  // `data_dir`: the folder whose "uploads" stage the bytes; without one they are refused.
  explicit ArgumentStream(std::filesystem::path data_dir,
                          std::size_t max_bytes = commands::kMaxByteArgument);

  void feed(std::string_view piece);
  // The arguments, or the refusal read_command_arguments gives; an empty text is {}.
  std::expected<ReadArguments, std::string> finish();

 private:
  enum class Mode { text, bytes, skip };
  enum class Member { none, key, colon, value, after };  // where the top-level object stands
  enum class Element { first, next, number, after };     // where the byte array stands

  void text_char(char c);
  void string_char(char c);
  // A character between the top object's members; true when it began the "bytes" array.
  bool member_char(char c);
  void begin_bytes();
  void bytes_char(char c);
  // True when the character ended the number and is to be read as what follows an element.
  bool number_char(char c);
  void after_element_char(char c);
  void element_start_char(char c);
  void skip_char(char c);
  void end_number();
  // The array has ended: the file is complete.
  void end_bytes();
  void refuse_bytes(commands::ByteArgument::State state, std::error_code error = {});
  bool key_is_bytes() const;

  std::filesystem::path data_dir_;
  std::size_t max_bytes_;
  std::string rest_;
  Mode mode_ = Mode::text;
  bool seen_start_ = false;
  bool top_is_object_ = false;
  int depth_ = 0;
  bool in_string_ = false;
  bool escaped_ = false;
  Member member_ = Member::none;
  std::string key_;
  bool key_too_long_ = false;
  Element element_ = Element::first;
  unsigned number_ = 0;
  std::size_t digits_ = 0;
  bool leading_zero_ = false;
  bool syntax_error_ = false;
  int skip_depth_ = 0;
  std::optional<commands::ByteArgument> bytes_;
};

// The whole text at once, through the same reader.
std::expected<ReadArguments, std::string> read_call_arguments(std::string_view text,
                                                              std::filesystem::path data_dir);

}  // namespace mirevast::shell
