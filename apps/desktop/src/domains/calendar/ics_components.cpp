/*
 * Sorts unfolded lines into events and zones in a single pass, with the open component as its only
 * state. ComponentWalk fills an event, or a zone and its current part, and moves it to the result
 * at its END line, so whatever is still open when the lines run out is dropped. Lines go to an
 * open event before an open zone.
 */
#include "domains/calendar/ics_components.hpp"

#include <algorithm>
#include <optional>

namespace mirevast::calendar {

namespace {

bool starts_with_ascii_letters(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_ascii_letters(text.substr(0, prefix.size()), prefix);
}

bool is_zone_part_line(std::string_view line, std::string_view verb) {
  return same_ascii_letters(line, std::string(verb) + ":STANDARD") ||
         same_ascii_letters(line, std::string(verb) + ":DAYLIGHT");
}

void add_property(IcsProperties& properties, std::string_view line) {
  if (auto property = read_property(line)) {
    properties.push_back(std::move(*property));
  }
}

// The component being read, with what it holds so far.
class ComponentWalk {
 public:
  void take(const std::string& line) {
    // Tested before any open component, so a new event replaces an unfinished one, and the depth
    // left by that one must be cleared too.
    if (same_ascii_letters(line, "BEGIN:VEVENT")) {
      event_.emplace();
      nested_ = 0;
    } else if (event_) {
      take_event_line(line);
    } else if (zone_) {
      take_zone_line(line);
    } else if (same_ascii_letters(line, "BEGIN:VTIMEZONE")) {
      zone_.emplace();
    }
  }

  IcsComponents found() && { return std::move(found_); }

 private:
  void take_event_line(std::string_view line) {
    // Closes the event at any depth, even if a component nested in it never ended.
    if (same_ascii_letters(line, "END:VEVENT")) {
      found_.events.push_back(std::move(*event_));
      event_.reset();
    } else if (starts_with_ascii_letters(line, "BEGIN:")) {
      ++nested_;
    } else if (starts_with_ascii_letters(line, "END:")) {
      // A stray END must not take the depth below 0, or the event's later properties would fail
      // the test for 0 and be lost.
      nested_ = std::max(0, nested_ - 1);
    } else if (nested_ == 0) {
      add_property(*event_, line);
    }
  }

  void take_zone_line(std::string_view line) {
    if (same_ascii_letters(line, "END:VTIMEZONE")) {
      found_.zones.push_back(std::move(*zone_));
      zone_.reset();
      // A part without its own END line is dropped here and cannot leak into the next zone.
      part_.reset();
    } else if (is_zone_part_line(line, "BEGIN")) {
      part_.emplace();
    } else if (part_ && is_zone_part_line(line, "END")) {
      zone_->parts.push_back(std::move(*part_));
      part_.reset();
    } else {
      add_property(part_ ? *part_ : zone_->properties, line);
    }
  }

  IcsComponents found_;
  std::optional<IcsProperties> event_;
  int nested_ = 0;
  std::optional<ZoneText> zone_;
  std::optional<IcsProperties> part_;
};

}  // namespace

IcsComponents read_components(const std::vector<std::string>& lines) {
  ComponentWalk walk;
  for (const std::string& line : lines) {
    walk.take(line);
  }
  return std::move(walk).found();
}

}  // namespace mirevast::calendar
