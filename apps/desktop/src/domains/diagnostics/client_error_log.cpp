#include "domains/diagnostics/client_error_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "base/utf8.hpp"

namespace mirevast::diagnostics {

namespace fs = std::filesystem;

namespace {

// Reports and clears rewrite the file through one fixed temporary name; this keeps them from
// interleaving.
std::mutex& file_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::string errno_text() {
  return std::error_code(errno, std::system_category()).message();
}

std::expected<void, std::string> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(errno_text());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Creates or truncates the file, writes every line with its line feed and flushes to disk.
std::expected<void, std::string> write_lines_synced(const fs::path& path,
                                                    const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    content.append(line).push_back('\n');
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return std::unexpected(errno_text());
  }
  auto written = write_all(fd, content);
  if (written && ::fsync(fd) != 0) {
    written = std::unexpected(errno_text());
  }
  if (::close(fd) != 0 && written) {
    written = std::unexpected(errno_text());
  }
  return written;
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

std::expected<void, std::string> append_client_error(const fs::path& data_dir,
                                                     const ClientErrorRecord& record) {
  std::lock_guard lock(file_mutex());
  fs::path file = client_error_file(data_dir);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  std::vector<std::string> lines = read_client_error_lines(file);
  lines.push_back(
      client_error_record_json(record).dump(-1, ' ', false, Json::error_handler_t::replace));
  if (lines.size() > kMaxClientErrors) {
    lines.erase(lines.begin(), lines.end() - kMaxClientErrors);
  }
  fs::path temp = file.parent_path() / kClientErrorTempFile;
  auto written = write_lines_synced(temp, lines);
  if (!written) {
    return written;
  }
  fs::rename(temp, file, ec);
  if (ec) {
    return std::unexpected(ec.message());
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

std::expected<void, std::string> clear_client_error_log(const fs::path& data_dir) {
  std::lock_guard lock(file_mutex());
  std::error_code ec;
  fs::remove(client_error_file(data_dir), ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  return {};
}

}  // namespace mirevast::diagnostics
