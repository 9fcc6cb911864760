#include "domains/backup/create_backup.hpp"

#include <algorithm>

#include "base/replace_file.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/backup/backup_file.hpp"
#include "domains/backup/plain_image.hpp"

namespace mirevast::backup {

namespace {

std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

commands::CommandError command_error(const BackupError& error) {
  return commands::new_command_error(error.text());
}

std::expected<WipedBytes, BackupError> live_image(db::Pool& pool) {
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(database_failure(connection.error().message));
  }
  return plain_database_image(connection->get());
}

std::expected<void, BackupError> write_backup(db::Pool& pool, std::string_view passphrase,
                                              const std::filesystem::path& destination) {
  std::expected<std::vector<std::uint8_t>, BackupError> sealed;
  {
    auto plain = live_image(pool);
    if (!plain) {
      return std::unexpected(plain.error());
    }
    sealed = seal_backup(plain->view(), passphrase);
  }
  if (!sealed) {
    return std::unexpected(sealed.error());
  }
  if (auto written = base::replace_file(destination, *sealed); !written) {
    return std::unexpected(file_failure(written.error()));
  }
  return {};
}

}  // namespace

bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  if (folder.empty()) {
    return false;
  }
  std::error_code target_ec;
  std::error_code base_ec;
  const auto target =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, target_ec), target_ec);
  const auto base = std::filesystem::weakly_canonical(folder, base_ec);
  if (target_ec || base_ec) {
    return false;
  }
  auto mismatch = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  return mismatch.first == base.end();
}

std::expected<void, commands::CommandError> create_backup(
    db::Pool& pool, const std::filesystem::path& data_dir, std::string_view passphrase,
    const std::filesystem::path& destination) {
  if (character_count(passphrase) < kShortestPassphrase) {
    return std::unexpected(commands::new_command_error(std::string(kPassphraseTooShort)));
  }
  // The live database, its journal and the staged restore must never be overwritten.
  if (lies_inside(destination, data_dir)) {
    return std::unexpected(command_error(backup_failure(BackupError::Kind::destination_refused)));
  }
  if (auto written = write_backup(pool, passphrase, destination); !written) {
    return std::unexpected(command_error(written.error()));
  }
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(commands::map_database_error(connection.error().message));
  }
  if (auto audited = audit::insert_audit_log(connection->get(), "backup_created", "account",
                                             std::nullopt, std::nullopt);
      !audited) {
    return std::unexpected(commands::map_database_error(audited.error().message));
  }
  return {};
}

}  // namespace mirevast::backup
