// The PDF reading module: poppler and qpdf, opened at the first PDF file read.
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/pdf/linux_pdf_reader.hpp"

std::shared_ptr<mirevast::platform::PdfReader> mirevast_pdf_reader() {
  return std::make_shared<mirevast::platform::LinuxPdfReader>();
}
