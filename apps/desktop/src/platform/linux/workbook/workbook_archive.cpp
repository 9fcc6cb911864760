#include "platform/linux/workbook/workbook_archive.hpp"

#include <fmt/format.h>

namespace mirevast::platform::workbook {

namespace {

constexpr std::string_view kNoWorkbook = "Die Datei ist keine lesbare Excel-Arbeitsmappe (.xlsx).";

struct CloseFile {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string too_large(std::string_view name) {
  return fmt::format("Der Teil „{}“ der Arbeitsmappe ist größer als {} MB.", name,
                     kMaxPartBytes / (1024 * 1024));
}

}  // namespace

std::expected<WorkbookArchive, std::string> WorkbookArchive::open(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return std::unexpected(std::string(kNoWorkbook));
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    zip_source_free(source);
    return std::unexpected(std::string(kNoWorkbook));
  }
  return WorkbookArchive(archive);
}

std::expected<std::optional<std::string>, std::string> WorkbookArchive::part(
    std::string_view name) const {
  const std::string entry(name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_.get(), entry.c_str(), 0, &stat) != 0) {
    return std::nullopt;
  }
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > kMaxPartBytes) {
    return std::unexpected(too_large(name));
  }
  const std::unique_ptr<zip_file_t, CloseFile> file(zip_fopen(archive_.get(), entry.c_str(), 0));
  if (!file) {
    return std::unexpected(std::string(kNoWorkbook));
  }
  std::string content;
  char buffer[64 * 1024];
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      return std::unexpected(std::string(kNoWorkbook));
    }
    if (n == 0) {
      return content;
    }
    // The stated size may be false; the cap holds for what actually unpacks.
    if (content.size() + static_cast<std::size_t>(n) > kMaxPartBytes) {
      return std::unexpected(too_large(name));
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace mirevast::platform::workbook
