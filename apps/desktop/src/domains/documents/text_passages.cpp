#include "domains/documents/text_passages.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "domains/documents/line_endings.hpp"
#include "domains/documents/long_text_split.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

namespace {

constexpr std::size_t kHeadingLimit = 80;

// The heading text of a "#" line, or nothing when only hashes stand on it.
std::optional<std::string_view> markdown_heading(std::string_view line) {
  const std::string_view trimmed = base::trim_white_space(line);
  if (!trimmed.starts_with('#')) {
    return std::nullopt;
  }
  const std::size_t after_hashes = trimmed.find_first_not_of('#');
  if (after_hashes == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view rest = base::trim_white_space(trimmed.substr(after_hashes));
  if (rest.empty()) {
    return std::nullopt;
  }
  return rest;
}

// A short line with a letter that does not read as the end of a sentence or a lead-in.
bool is_heading_candidate(std::string_view trimmed) {
  if (trimmed.empty() || base::utf8_length(trimmed) > kHeadingLimit ||
      base::count_word_characters(trimmed).letters == 0) {
    return false;
  }
  return std::string_view(".!?,:;").find(trimmed.back()) == std::string_view::npos;
}

// Runs of non-blank lines, each a view into the text; blank lines only separate them.
std::vector<std::string_view> blocks(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t block_begin = std::string_view::npos;
  std::size_t block_end = 0;
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    if (base::trim_white_space(text.substr(begin, end - begin)).empty()) {
      if (block_begin != std::string_view::npos) {
        out.push_back(text.substr(block_begin, block_end - block_begin));
        block_begin = std::string_view::npos;
      }
    } else {
      block_begin = block_begin == std::string_view::npos ? begin : block_begin;
      block_end = end;
    }
    begin = end + 1;
  }
  if (block_begin != std::string_view::npos) {
    out.push_back(text.substr(block_begin, block_end - block_begin));
  }
  return out;
}

// One run over the blocks: the passage being built, the heading it falls under, and a short
// line held back until the next block shows whether it is a heading.
class PassageBuilder {
 public:
  void add_block(std::string_view block) {
    const bool single_line = block.find('\n') == std::string_view::npos;
    if (single_line) {
      if (const auto heading = markdown_heading(block)) {
        release_candidate();
        close();
        heading_ = std::string(*heading);
        return;
      }
      const std::string_view trimmed = base::trim_white_space(block);
      if (is_heading_candidate(trimmed)) {
        release_candidate();
        candidate_ = std::string(trimmed);
        return;
      }
    }
    if (candidate_) {
      close();
      heading_ = std::move(*candidate_);
      candidate_.reset();
    }
    add_body(block);
  }

  std::vector<ExtractedPassage> finish() {
    release_candidate();
    close();
    return std::move(passages_);
  }

 private:
  // A held line that turned out to be no heading is ordinary text.
  void release_candidate() {
    if (candidate_) {
      const std::string line = std::move(*candidate_);
      candidate_.reset();
      add_body(line);
    }
  }

  void add_body(std::string_view text) {
    for (const std::string_view piece : split_long_text(text)) {
      const std::size_t length = base::utf8_length(piece);
      if (current_.empty()) {
        current_ = piece;
        current_length_ = length;
      } else if (current_length_ + 2 + length <= kPassageLimit) {
        current_.append("\n\n").append(piece);
        current_length_ += 2 + length;
      } else {
        close();
        current_ = piece;
        current_length_ = length;
      }
      if (current_length_ >= kPassageLimit) {
        close();
      }
    }
  }

  void close() {
    const std::string_view text = base::trim_white_space(current_);
    if (!text.empty()) {
      ExtractedPassage passage;
      passage.text = std::string(text);
      passage.heading = heading_;
      passage.ordinal = static_cast<std::int64_t>(passages_.size());
      passages_.push_back(std::move(passage));
    }
    current_.clear();
    current_length_ = 0;
  }

  std::vector<ExtractedPassage> passages_;
  std::string current_;
  std::size_t current_length_ = 0;
  std::optional<std::string> heading_;
  std::optional<std::string> candidate_;
};

}  // namespace

std::vector<ExtractedPassage> passages_from_text(std::string_view text) {
  // Copied only when it holds a carriage return: a long text is held once, not twice.
  std::string normalized;
  if (text.find('\r') != std::string_view::npos) {
    normalized = normalize_line_endings(text);
    text = normalized;
  }
  PassageBuilder builder;
  for (const std::string_view block : blocks(text)) {
    builder.add_block(block);
  }
  return builder.finish();
}

void append_page_passages(std::vector<ExtractedPassage>& passages, std::string_view text,
                          std::int64_t page, const std::optional<std::string>& extractor) {
  for (ExtractedPassage& passage : passages_from_text(text)) {
    passage.page = page;
    passage.extractor = extractor;
    passage.ordinal = static_cast<std::int64_t>(passages.size());
    passages.push_back(std::move(passage));
  }
}

std::vector<ExtractedPassage> recognised_page_passages(const std::vector<RecognisedPage>& pages) {
  const std::optional<std::string> recognised{std::string(kRecognitionExtractor)};
  std::vector<ExtractedPassage> out;
  for (const RecognisedPage& page : pages) {
    append_page_passages(out, page.text, page.page, recognised);
  }
  return out;
}

}  // namespace mirevast::documents
