#pragma once
// PDF reading on Linux: poppler lays out the text layer, qpdf opens the object model, decodes
// the streams and tokenises the content that the page walk follows. Damaged objects are
// outcomes, never messages: both libraries stay silent.

#include "platform/pdf_reader.hpp"

namespace mirevast::platform {

class LinuxPdfReader : public PdfReader {
 public:
  std::expected<std::vector<PdfLayerPage>, PdfUnread> text_layer(
      std::span<const std::uint8_t> bytes) override;
  std::expected<void, PdfUnread> visit_drawings(std::span<const std::uint8_t> bytes,
                                                const PdfPageWanted& wanted,
                                                const PdfPageVisit& visit) override;
  std::expected<void, PdfUnread> visit_file_drawings(const std::filesystem::path& file,
                                                     const PdfPageWanted& wanted,
                                                     const PdfPageVisit& visit) override;
};

}  // namespace mirevast::platform
