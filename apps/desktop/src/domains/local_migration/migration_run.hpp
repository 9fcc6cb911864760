#pragma once
// One move at a time in the process. Two overlapping moves would each list the cloud's records
// before the other's writes and create the same rows twice, so a second one is refused while
// the first runs.

#include <optional>
#include <utility>

namespace mirevast::local_migration {

class MigrationRun {
 public:
  // None while another run holds it.
  static std::optional<MigrationRun> begin();

  MigrationRun(MigrationRun&& other) noexcept : held_(std::exchange(other.held_, false)) {}
  MigrationRun& operator=(MigrationRun&&) = delete;
  MigrationRun(const MigrationRun&) = delete;
  ~MigrationRun();

 private:
  MigrationRun() = default;
  bool held_ = true;
};

}  // namespace mirevast::local_migration
