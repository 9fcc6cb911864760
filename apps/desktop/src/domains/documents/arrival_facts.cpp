/*
 * Feeds every piece of a single pass over the file to the hash, the UTF-8 check, the zero-byte
 * search, the head and the size, then builds the facts from their final values. A read error
 * returns before that.
 */
#include "domains/documents/arrival_facts.hpp"

#include "base/read_file.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "domains/documents/media_type.hpp"

namespace mirevast::documents {

namespace {

constexpr std::size_t kPiece = 1 << 20;

}  // namespace

std::expected<ArrivalFacts, std::error_code> read_arrival_facts(
    const std::filesystem::path& file, std::optional<std::string_view> declared_media_type) {
  base::Sha256 digest;
  base::Utf8Check text;
  bool zero_byte = false;
  std::string head;  // as much of the start as a signature needs
  std::int64_t size = 0;
  MIREVAST_TRY(base::read_file_in_pieces(file, kPiece, [&](std::string_view piece) {
    digest.add(piece);
    text.add(piece);
    zero_byte = zero_byte || piece.find('\0') != std::string_view::npos;
    // Takes only what the head still lacks: short pieces fill it up, later ones add nothing.
    head.append(piece.substr(0, kSignatureBytes - std::min(head.size(), kSignatureBytes)));
    size += static_cast<std::int64_t>(piece.size());
  }));
  // A zero byte is valid UTF-8, so the text check needs both conditions.
  return ArrivalFacts{digest.hex(), size,
                      media_type_of(head, !zero_byte && text.valid(), declared_media_type)};
}

}  // namespace mirevast::documents
