#pragma once
// The documents this run is reading now: their text, and text recognition where reading left a
// picture of it. Until then a record holds the note of the step before (a scan "not read by
// text recognition yet"), so the lists mark these as being read, and every page reads the
// documents again once the last reading of one has ended.

#include <string>
#include <string_view>

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// Held for as long as a document is being read; one document may be read twice at once.
class ReadingMark {
 public:
  ReadingMark(runtime::AppState& state, std::string id);
  ReadingMark(ReadingMark&& other) noexcept;
  ReadingMark(const ReadingMark&) = delete;
  ReadingMark& operator=(const ReadingMark&) = delete;
  ReadingMark& operator=(ReadingMark&&) = delete;
  ~ReadingMark();

 private:
  runtime::AppState* state_;
  std::string id_;
};

bool being_read(runtime::AppState& state, std::string_view id);

}  // namespace mirevast::documents
