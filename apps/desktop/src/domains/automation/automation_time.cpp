/*
 * Implements the local zone twice, once over the system's zone and once over a named one, and
 * derives calendar dates from either. Both implementations turn a local time that cannot be
 * converted into nullopt, which lets a daily schedule move on to the next day.
 */
#include "domains/automation/automation_time.hpp"

#include <string>

namespace mirevast::automation {

namespace {

class MachineZone final : public LocalZone {
 public:
  base::LocalDateTime reading_at(std::chrono::sys_seconds instant) const override {
    return base::system_local_time_of(instant);
  }
  std::optional<std::chrono::sys_seconds> instant_of(
      const base::LocalDateTime& local) const override {
    auto instant = base::system_local_time_to_exact_instant(local);
    return instant ? std::optional(*instant) : std::nullopt;
  }
};

class NamedZone final : public LocalZone {
 public:
  explicit NamedZone(std::string name) : name_(std::move(name)) {}
  base::LocalDateTime reading_at(std::chrono::sys_seconds instant) const override {
    // The interface has no way to report a failure here, so a failed conversion gives a default
    // reading.
    return base::local_time_of(name_, instant).value_or(base::LocalDateTime{});
  }
  std::optional<std::chrono::sys_seconds> instant_of(
      const base::LocalDateTime& local) const override {
    auto instant = base::local_time_to_exact_instant(name_, local);
    return instant ? std::optional(*instant) : std::nullopt;
  }

 private:
  std::string name_;  // listed: checked when made
};

}  // namespace

std::shared_ptr<const LocalZone> machine_zone() {
  static const auto zone = std::make_shared<const MachineZone>();
  return zone;
}

std::shared_ptr<const LocalZone> named_zone(std::string_view name) {
  // An unlisted name gives a null pointer, which the caller must test before use.
  if (!base::is_zone_name(name)) {
    return nullptr;
  }
  return std::make_shared<const NamedZone>(std::string(name));
}

// The date can differ from the UTC one: 23:30 UTC on 31 May is already 1 June in Berlin.
std::chrono::year_month_day local_date(const LocalZone& zone, std::chrono::sys_seconds instant) {
  const base::LocalDateTime local = zone.reading_at(instant);
  return std::chrono::year_month_day{std::chrono::year{local.year}, std::chrono::month{local.month},
                                     std::chrono::day{local.day}};
}

}  // namespace mirevast::automation
