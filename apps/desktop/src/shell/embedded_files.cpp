/*
 * Finds front-end files in a table by path and hands them out either as the Brotli bytes they are
 * stored as or decompressed. Reading goes through the same lookup as the stored form, so both know
 * the same paths; a missing file and a damaged stream both come back as nothing. The table also
 * supplies the script digests for a document's policy.
 */
#include "shell/embedded_files.hpp"

#include <algorithm>
#include <array>

#include <brotli/decode.h>

namespace mirevast::shell {

namespace {

constexpr std::size_t kWindow = 4096;

std::optional<std::string> decompress(std::span<const unsigned char> stored) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) {
    return std::nullopt;
  }
  std::string out;
  // The compressed size is only a first guess; the string grows beyond it as needed.
  out.reserve(stored.size());
  std::array<unsigned char, kWindow> window{};
  std::size_t offset = 0;
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_ERROR;
  do {
    // Input is offered in pieces of up to 4096 bytes. When the decoder still wants to write after
    // the last byte was taken, this is 0 and the round only drains output.
    std::size_t chunk = std::min(kWindow, stored.size() - offset);
    const unsigned char* next_in = stored.data() + offset;
    std::size_t available_in = chunk;
    unsigned char* next_out = window.data();
    std::size_t available_out = window.size();
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    // Moves on by what the decoder took: of 4096 bytes with 96 left over, 4000 count, and the 96
    // are offered again in the next round.
    offset += chunk - available_in;
    out.append(reinterpret_cast<const char*>(window.data()), window.size() - available_out);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT ||
           (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT && offset < stored.size()));
  BrotliDecoderDestroyInstance(state);
  // A stream that ends early, breaks, or is followed by stray bytes counts as damaged.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || offset != stored.size()) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<std::string> EmbeddedFrontEndFiles::read_file(std::string_view path) const {
  auto stored = stored_file(path);
  return stored ? decompress(*stored) : std::nullopt;
}

std::optional<std::span<const unsigned char>> EmbeddedFrontEndFiles::stored_file(
    std::string_view path) const {
  // The binary search relies on the table being sorted by path in plain string order; an entry out
  // of place may not be found. On no exact match it stops at the next greater path, hence the
  // comparison below.
  auto it =
      std::lower_bound(table_.files.begin(), table_.files.end(), path,
                       [](const EmbeddedFile& file, std::string_view p) { return file.path < p; });
  if (it == table_.files.end() || it->path != path) {
    return std::nullopt;
  }
  return it->stored;
}

std::vector<std::string_view> EmbeddedFrontEndFiles::policy_digests(
    std::string_view document_path) const {
  // These digests apply to whichever document is asked for; a path without an entry of its own
  // gets just them.
  std::vector<std::string_view> digests(table_.script_digests.begin(), table_.script_digests.end());
  for (const DocumentDigests& document : table_.document_digests) {
    if (document.path == document_path) {
      digests.insert(digests.end(), document.inline_scripts.begin(), document.inline_scripts.end());
    }
  }
  return digests;
}

}  // namespace mirevast::shell
