/*
 * Derives an account's folder name from its scope and builds the projects path and the export
 * prefix on it. A change to the name or the hash would leave existing folders and exports
 * unmatched.
 */
#include "domains/account/account_folder.hpp"

#include <cstdint>

#include <fmt/format.h>

namespace mirevast::account {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t fnv1a_64(std::string_view bytes) {
  std::uint64_t hash = kFnvOffsetBasis;
  // As unsigned char, bytes above 127 are not sign-extended before the XOR.
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= kFnvPrime;
  }
  return hash;
}

}  // namespace

std::string account_folder_name(std::string_view scope) {
  if (scope == "local") {
    return "lokal";
  }
  // Padded to 16 digits: a hash of 0xab gives "konto-00000000000000ab".
  return fmt::format("konto-{:016x}", fnv1a_64(scope));
}

std::filesystem::path projects_dir(const std::filesystem::path& data_dir) {
  return data_dir / "projekte";
}

std::filesystem::path account_projects_dir(const std::filesystem::path& data_dir,
                                           std::string_view scope) {
  return projects_dir(data_dir) / account_folder_name(scope);
}

std::string account_export_prefix(std::string_view scope) {
  return std::string(kExportPrefix) + account_folder_name(scope) + "-";
}

}  // namespace mirevast::account
