/*
 * Reads a command's JSON arguments one character at a time and diverts a top-level "bytes" array
 * of numbers into a staged file, so the array is never held as JSON. All other text collects in
 * rest_, where a 0 stands in for the array, and is parsed as a whole at the end. The mode selects
 * the handler: text copies, bytes stores numbers, skip reads over an array that is not kept. Call
 * feed for the pieces in order, then finish once, since it moves the results out.
 */
#include "shell/argument_stream.hpp"

#include <utility>

#include "base/json_parse.hpp"
#include "shell/command_arguments.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kNotAnObject = "Die Argumente müssen ein JSON-Objekt sein.";
// Long enough for "bytes" written with escapes (six characters each).
constexpr std::size_t kLongestKey = 64;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The first character of a JSON value that is no whole number from 0 to 255.
bool begins_other_value(char c) {
  return c == '"' || c == '[' || c == '{' || c == '-' || c == 't' || c == 'f' || c == 'n';
}

}  // namespace

ArgumentStream::ArgumentStream(std::filesystem::path data_dir, std::size_t max_bytes)
    : data_dir_(std::move(data_dir)), max_bytes_(max_bytes) {}

// All progress lives in members, so a piece may end anywhere, even inside a key, an escape or a
// number. After a syntax error further input is ignored.
void ArgumentStream::feed(std::string_view piece) {
  for (const char c : piece) {
    if (syntax_error_) {
      return;
    }
    switch (mode_) {
      case Mode::text:
        text_char(c);
        break;
      case Mode::bytes:
        bytes_char(c);
        break;
      case Mode::skip:
        skip_char(c);
        break;
    }
  }
}

bool ArgumentStream::key_is_bytes() const {
  if (key_too_long_) {
    return false;
  }
  if (key_.find('\\') == std::string::npos) {
    return key_ == "bytes";
  }
  const auto decoded = base::parse_json("\"" + key_ + "\"");
  return decoded && decoded->is_string() && decoded->get_ref<const std::string&>() == "bytes";
}

void ArgumentStream::text_char(char c) {
  if (in_string_) {
    string_char(c);
    return;
  }
  if (!seen_start_ && !is_blank(c)) {
    seen_start_ = true;
    top_is_object_ = c == '{';
  }
  // Must run before the character is copied: when it returns true, the opening bracket has been
  // replaced in rest_ and must not be added as well. The depth test keeps a nested "bytes" as
  // ordinary text.
  if (depth_ == 1 && top_is_object_ && member_char(c)) {
    return;
  }
  rest_.push_back(c);
  if (c == '"') {
    in_string_ = true;
    escaped_ = false;
  } else if (c == '{' || c == '[') {
    ++depth_;
    if (depth_ == 1) {
      member_ = Member::none;
    }
  } else if (c == '}' || c == ']') {
    --depth_;
  }
}

void ArgumentStream::string_char(char c) {
  rest_.push_back(c);
  const bool ends = !escaped_ && c == '"';
  // A backslash escapes the next character only if it is not escaped itself, so in "a\\" the final
  // quote does end the string.
  escaped_ = !escaped_ && c == '\\';
  if (ends) {
    in_string_ = false;
    if (member_ == Member::key) {
      member_ = Member::colon;
    }
  } else if (member_ == Member::key) {
    key_too_long_ = key_too_long_ || key_.size() == kLongestKey;
    if (!key_too_long_) {
      key_.push_back(c);
    }
  }
}

bool ArgumentStream::member_char(char c) {
  switch (member_) {
    case Member::none:
      if (c == '"') {
        member_ = Member::key;
        key_.clear();
        key_too_long_ = false;
      }
      return false;
    case Member::colon:
      if (c == ':') {
        member_ = Member::value;
      }
      return false;
    case Member::value:
      if (is_blank(c)) {
        return false;
      }
      // Set before the array begins, so that once text mode resumes, the next comma is taken as
      // the end of this member.
      member_ = Member::after;
      if (c != '[' || !key_is_bytes()) {
        return false;
      }
      begin_bytes();
      return true;
    case Member::key:
    case Member::after:
      if (c == ',') {
        member_ = Member::none;
      }
      return false;
  }
  return false;
}

void ArgumentStream::begin_bytes() {
  // The placeholder keeps the rest valid JSON: {"a":1,"bytes":[7,8]} leaves {"a":1,"bytes":0}.
  rest_.push_back('0');
  // A second "bytes" is not kept: the rest's reader refuses the repeated member.
  if (bytes_) {
    mode_ = Mode::skip;
    // Counts the opening bracket, which has already been read.
    skip_depth_ = 1;
    return;
  }
  bytes_ = commands::ByteArgument{};
  auto staged = commands::StagedUpload::open(data_dir_);
  if (!staged) {
    refuse_bytes(commands::ByteArgument::State::not_staged, staged.error());
    return;
  }
  bytes_->file = std::make_shared<commands::StagedUpload>(std::move(*staged));
  mode_ = Mode::bytes;
  element_ = Element::first;
}

// The file goes at once, with the space it took; the rest of the array is only read over.
void ArgumentStream::refuse_bytes(commands::ByteArgument::State state, std::error_code error) {
  // A refusal is recorded in the argument and is not a syntax error, so finish still succeeds if
  // the remaining text is sound. bytes_ must already be set here.
  bytes_->state = state;
  bytes_->error = error;
  bytes_->file.reset();
  mode_ = Mode::skip;
  skip_depth_ = 1;
  in_string_ = false;
  escaped_ = false;
}

void ArgumentStream::end_number() {
  element_ = Element::after;
  commands::StagedUpload& file = *bytes_->file;
  // Checked before the push, so exactly max_bytes_ bytes fit: with a limit of 3, the third number
  // is stored at size 2 and the fourth is refused.
  if (file.size() >= max_bytes_) {
    refuse_bytes(commands::ByteArgument::State::too_large);
  } else if (!file.push(static_cast<char>(number_))) {
    refuse_bytes(commands::ByteArgument::State::not_staged, file.error());
  }
}

void ArgumentStream::end_bytes() {
  // refuse_bytes switches to skip mode, yet the closing bracket is already behind, so the mode has
  // to be set to text after it.
  if (auto finished = bytes_->file->finish(); !finished) {
    refuse_bytes(commands::ByteArgument::State::not_staged, finished.error());
  }
  mode_ = Mode::text;  // the array has ended either way
}

void ArgumentStream::bytes_char(char c) {
  switch (element_) {
    case Element::number:
      if (!number_char(c)) {
        return;
      }
      // A number has no end mark of its own; the character that ends it is also the separator, and
      // is handled again as such.
      [[fallthrough]];
    case Element::after:
      after_element_char(c);
      return;
    case Element::first:
    case Element::next:
      element_start_char(c);
      return;
  }
}

// Returns true only if c ended the number and still has to be handled by the caller.
bool ArgumentStream::number_char(char c) {
  if (is_digit(c)) {
    // JSON allows no leading zeros, so 07 is a syntax error while a lone 0 is fine.
    if (leading_zero_) {
      syntax_error_ = true;
      return false;
    }
    number_ = number_ * 10 + static_cast<unsigned>(c - '0');
    // Testing after each digit keeps number_ small: 25 followed by 6 gives 256 and is refused, so
    // a long run of digits cannot overflow it.
    if (number_ > 255) {
      refuse_bytes(commands::ByteArgument::State::not_bytes);
    }
    return false;
  }
  if (c == '.' || c == 'e' || c == 'E') {
    refuse_bytes(commands::ByteArgument::State::not_bytes);  // a fraction or an exponent
    return false;
  }
  end_number();
  if (mode_ != Mode::bytes) {
    // end_number has just refused the array, and c may be the bracket that closes it, so the
    // skipping must see it.
    skip_char(c);
    return false;
  }
  return true;
}

void ArgumentStream::after_element_char(char c) {
  if (is_blank(c)) {
    return;
  }
  if (c == ',') {
    element_ = Element::next;
  } else if (c == ']') {
    end_bytes();
  } else {
    syntax_error_ = true;
  }
}

void ArgumentStream::element_start_char(char c) {
  if (is_blank(c)) {
    return;
  }
  if (is_digit(c)) {
    element_ = Element::number;
    number_ = static_cast<unsigned>(c - '0');
    leading_zero_ = c == '0';
    return;
  }
  // A closing bracket is allowed only before the first element. In [1,] it meets Element::next and
  // falls through to the syntax error.
  if (c == ']' && element_ == Element::first) {
    end_bytes();
    return;
  }
  if (begins_other_value(c)) {
    refuse_bytes(commands::ByteArgument::State::not_bytes);
    // The value's first character may open a string or a nested array, which the skipping has to
    // count. For [1,[2]] the depth goes 1, 2, 1, 0, and text mode resumes.
    skip_char(c);
    return;
  }
  syntax_error_ = true;
}

void ArgumentStream::skip_char(char c) {
  // Brackets inside a string must not change the depth, so strings are tracked here as well.
  if (in_string_) {
    const bool ends = !escaped_ && c == '"';
    escaped_ = !escaped_ && c == '\\';
    in_string_ = !ends;
    return;
  }
  if (c == '"') {
    in_string_ = true;
    escaped_ = false;
  } else if (c == '[' || c == '{') {
    ++skip_depth_;
  } else if (c == ']' || c == '}') {
    if (--skip_depth_ == 0) {
      mode_ = Mode::text;
    }
  }
}

std::expected<ReadArguments, std::string> ArgumentStream::finish() {
  if (mode_ == Mode::bytes && element_ == Element::number) {
    syntax_error_ = true;  // the text ended inside the array
  }
  // Any mode but text means that the input ended inside the array.
  if (syntax_error_ || mode_ != Mode::text) {
    return std::unexpected(std::string(kNotAnObject));
  }
  // No input at all counts as a call without arguments; input of blanks alone is not empty and
  // goes to the reader.
  if (rest_.empty()) {
    return ReadArguments{Json::object(), std::nullopt};
  }
  auto args = read_command_arguments(rest_);
  if (!args) {
    return std::unexpected(std::move(args).error());
  }
  return ReadArguments{std::move(*args), std::move(bytes_)};
}

std::expected<ReadArguments, std::string> read_call_arguments(std::string_view text,
                                                              std::filesystem::path data_dir) {
  // Reads a complete text through the same stream, with the default size limit.
  ArgumentStream stream(std::move(data_dir));
  stream.feed(text);
  return stream.finish();
}

}  // namespace mirevast::shell
