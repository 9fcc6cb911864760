#pragma once
// A profile as the previous release left it, for the tests and the benchmark of an upgrade: its
// encrypted database at the schema of the migrations that release carried, written as it wrote
// its rows (documents with their passages in the search index, leads, bank rows), its key in the
// keyring under the profile's credential service. Made before any start of today's program on
// the profile, which then upgrades it.

#include <cstdint>
#include <filesystem>
#include <string>

namespace mirevast::testing {

// The last migration the previous release carried.
inline constexpr std::int64_t kPreviousReleaseSchema = 83;

struct PreviousReleaseData {
  int documents = 0;
  int passages = 0;
  int leads = 0;
  int bank_rows = 0;
  // A word some passages hold, and how many do.
  std::string rare_word;
  int rare_word_passages = 0;
};

// Writes the database into `data_dir` with `passages` passages of about a kilobyte each, in
// documents of 25, and stores its key under the service (the keyring of the session bus this
// process uses, through secret-tool). Throws std::runtime_error when a step fails.
PreviousReleaseData make_previous_release_profile(const std::filesystem::path& data_dir,
                                                  const std::string& credential_service,
                                                  int passages);

// The same rows read back from the database of `data_dir` under the key the service holds, and
// the passages the search index finds for the rare word; throws when the file does not open.
PreviousReleaseData read_back_profile(const std::filesystem::path& data_dir,
                                      const std::string& credential_service,
                                      const std::string& rare_word);

}  // namespace mirevast::testing
