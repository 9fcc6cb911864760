#include "domains/documents/documents_being_read.hpp"

#include <mutex>
#include <utility>

#include "base/json.hpp"
#include "domains/documents/documents_service.hpp"
#include "runtime/app_state.hpp"
#include "runtime/events.hpp"

namespace mirevast::documents {

ReadingMark::ReadingMark(runtime::AppState& state, std::string id)
    : state_(&state), id_(std::move(id)) {
  DocumentsService& service = state.service<DocumentsService>();
  const std::lock_guard lock(service.reading_mutex);
  service.reading.insert(id_);
}

ReadingMark::ReadingMark(ReadingMark&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)), id_(std::move(other.id_)) {}

ReadingMark::~ReadingMark() {
  if (state_ == nullptr) {
    return;
  }
  DocumentsService& service = state_->service<DocumentsService>();
  bool last = false;
  {
    const std::lock_guard lock(service.reading_mutex);
    service.reading.erase(service.reading.find(id_));
    last = !service.reading.contains(id_);
  }
  if (last && state_->events) {
    state_->events->emit(runtime::kDomainChangedEvent,
                         Json{{"domains", Json::array({"documents"})}});
  }
}

bool being_read(runtime::AppState& state, std::string_view id) {
  DocumentsService& service = state.service<DocumentsService>();
  const std::lock_guard lock(service.reading_mutex);
  return service.reading.contains(id);
}

}  // namespace mirevast::documents
