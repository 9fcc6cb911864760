/*
 * Tokenizes a PDF content stream, gathers operands until an operator word arrives, and hands both
 * to the caller's handler. Arrays and dictionaries are skipped by counting their nesting and leave
 * one placeholder operand each at the outermost level. The budget is held by reference, so a
 * nested read started by the handler can drain the same counter. A standard exception from the
 * tokenizer or the handler ends the read as malformed.
 */
#include "platform/linux/pdf/pdf_content_reader.hpp"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <charconv>
#include <exception>
#include <memory>

namespace mirevast::platform {

namespace {

using Token = QPDFTokenizer::Token;

ContentOperand number_operand(const std::string& text) {
  // from_chars takes no leading plus; the tokenizer has already checked the form.
  std::string_view digits = text;
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
  }
  double value = 0;
  const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number that does not fit a double comes back as kind other, so code that checks for numbers
  // refuses it instead of working with 0.
  if (parsed.ec != std::errc()) {
    return {};
  }
  return {ContentOperand::Kind::number, value, {}};
}

ContentOperand name_operand(const std::string& value) {
  return {ContentOperand::Kind::name, 0, value.substr(value.starts_with('/') ? 1 : 0)};
}

class Reader {
 public:
  Reader(std::string_view content, std::size_t& operations_left, const OperationHandler& handle)
      : buffer_(const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(content.data())),
                content.size()),
        input_(std::make_shared<BufferInputSource>("content", &buffer_)),
        operations_left_(operations_left),
        handle_(handle) {
    // Makes the end of the data a token of its own instead of an error.
    tokenizer_.allowEOF();
  }

  ContentRead run() {
    for (;;) {
      const Token token = tokenizer_.readToken(input_, "content", true);
      switch (token.getType()) {
        case QPDFTokenizer::tt_eof:
          return depth_ == 0 ? ContentRead::finished : ContentRead::malformed;
        case QPDFTokenizer::tt_bad:
          return ContentRead::malformed;
        case QPDFTokenizer::tt_array_open:
        case QPDFTokenizer::tt_dict_open:
          ++depth_;
          break;
        case QPDFTokenizer::tt_array_close:
        case QPDFTokenizer::tt_dict_close:
          if (depth_ == 0) {
            return ContentRead::malformed;
          }
          // Only the outermost bracket leaves an operand: [1 [2] 3] takes the depth through 1, 2,
          // 1, 0 and pushes one placeholder at the end.
          if (--depth_ == 0 && !push({})) {
            return ContentRead::stopped;
          }
          break;
        case QPDFTokenizer::tt_word:
          // true, false and null have token types of their own, so a word at this depth is an
          // operator inside an unclosed bracket.
          if (depth_ != 0) {
            return ContentRead::malformed;
          }
          if (const auto read = operation(token.getValue()); read != ContentRead::finished) {
            return read;
          }
          break;
        default:
          if (depth_ == 0 && !push(operand(token))) {
            return ContentRead::stopped;
          }
          break;
      }
    }
  }

 private:
  static ContentOperand operand(const Token& token) {
    switch (token.getType()) {
      case QPDFTokenizer::tt_integer:
      case QPDFTokenizer::tt_real:
        return number_operand(token.getValue());
      case QPDFTokenizer::tt_name:
        return name_operand(token.getValue());
      default:
        return {};
    }
  }

  bool push(ContentOperand operand) {
    // With 2 operations left, two operands may wait and a third stops the reading.
    if (operands_.size() >= operations_left_) {
      return false;
    }
    operands_.push_back(std::move(operand));
    return true;
  }

  // "finished" here means: go on reading.
  ContentRead operation(const std::string& op) {
    if (operations_left_ == 0) {
      return ContentRead::stopped;
    }
    // Paid before the handler runs, because a form it walks draws on the same counter.
    --operations_left_;
    if (!handle_(op, operands_)) {
      return ContentRead::stopped;
    }
    operands_.clear();
    if (op == "ID" && !skip_inline_image()) {
      return ContentRead::malformed;
    }
    return ContentRead::finished;
  }

  // The picture's bytes run from after the one blank behind "ID" up to "EI".
  bool skip_inline_image() {
    char blank = 0;
    input_->read(&blank, 1);
    // The picture token ends in front of "EI", which the main loop then reads as an ordinary
    // operator.
    tokenizer_.expectInlineImage(input_);
    return tokenizer_.readToken(input_, "content", true).getType() ==
           QPDFTokenizer::tt_inline_image;
  }

  // input_ points at buffer_, which wraps the caller's bytes without a copy: buffer_ must be
  // declared first, and the content must outlive the reader.
  Buffer buffer_;
  std::shared_ptr<InputSource> input_;
  QPDFTokenizer tokenizer_;
  std::size_t& operations_left_;
  const OperationHandler& handle_;
  std::vector<ContentOperand> operands_;
  int depth_ = 0;
};

}  // namespace

ContentRead read_content(std::string_view content, std::size_t& operations_left,
                         const OperationHandler& handle) {
  try {
    return Reader(content, operations_left, handle).run();
  } catch (const std::exception&) {
    return ContentRead::malformed;
  }
}

}  // namespace mirevast::platform
