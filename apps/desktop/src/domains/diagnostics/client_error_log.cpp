#include "domains/diagnostics/client_error_log.hpp"

#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "base/replace_file.hpp"
#include "base/utf8.hpp"
#include "logging/log_redaction.hpp"

namespace mirevast::diagnostics {

namespace fs = std::filesystem;

namespace {

// Reports and clears rewrite the file through one fixed temporary name; this keeps them from
// interleaving.
std::mutex& file_mutex() {
  static std::mutex mutex;
  return mutex;
}

DiagnosticsError file_error(std::error_code code) {
  return {DiagnosticsError::Kind::file, code.message(), code};
}

// Every line with its line feed, flushed to disk in a new file only the owner can read: a
// report may hold what the page showed.
std::expected<void, std::error_code> write_lines_synced(const fs::path& path,
                                                        const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    content.append(line).push_back('\n');
  }
  // A temporary file left by an earlier failed write goes; anything else in its place stays,
  // and the write fails.
  std::error_code ignored;
  if (fs::is_regular_file(fs::symlink_status(path, ignored))) {
    fs::remove(path, ignored);
  }
  return base::create_new_file(
      path, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
}

// A pasted password or a token in a message or stack is taken out as in the main log.
ClientErrorRecord redacted(ClientErrorRecord record) {
  if (record.label) {
    record.label = logging::redact_log_text(*record.label);
  }
  record.message = logging::redact_log_text(record.message);
  record.stack = logging::redact_log_text(record.stack);
  return record;
}

std::vector<std::string> split_lines(std::string_view content) {
  std::vector<std::string> lines;
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.emplace_back(line);
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
  }
  return lines;
}

}  // namespace

fs::path client_error_file(const fs::path& data_dir) {
  return data_dir / kDiagnosticsFolder / kClientErrorFile;
}

std::expected<void, DiagnosticsError> append_client_error(const fs::path& data_dir,
                                                          const ClientErrorRecord& record) {
  std::lock_guard lock(file_mutex());
  fs::path file = client_error_file(data_dir);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    return std::unexpected(file_error(ec));
  }
  std::vector<std::string> lines = read_client_error_lines(file);
  lines.push_back(client_error_record_json(redacted(record))
                      .dump(-1, ' ', false, Json::error_handler_t::replace));
  if (lines.size() > kMaxClientErrors) {
    lines.erase(lines.begin(), lines.end() - kMaxClientErrors);
  }
  fs::path temp = file.parent_path() / kClientErrorTempFile;
  if (auto written = write_lines_synced(temp, lines); !written) {
    return std::unexpected(file_error(written.error()));
  }
  fs::rename(temp, file, ec);
  if (ec) {
    return std::unexpected(file_error(ec));
  }
  return {};
}

std::vector<std::string> read_client_error_lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return {};
  }
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !base::is_valid_utf8(content)) {
    return {};
  }
  return split_lines(content);
}

std::vector<ClientErrorRecord> load_client_errors(const fs::path& data_dir) {
  std::vector<ClientErrorRecord> records;
  for (const std::string& line : read_client_error_lines(client_error_file(data_dir))) {
    if (auto record = parse_client_error_line(line)) {
      records.push_back(std::move(*record));
    }
  }
  return records;
}

std::expected<void, DiagnosticsError> clear_client_error_log(const fs::path& data_dir) {
  std::lock_guard lock(file_mutex());
  std::error_code ec;
  fs::remove(client_error_file(data_dir), ec);
  if (ec) {
    return std::unexpected(file_error(ec));
  }
  return {};
}

}  // namespace mirevast::diagnostics
