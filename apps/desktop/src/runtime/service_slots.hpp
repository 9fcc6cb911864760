#pragma once
// The domains' own services, keyed by their type: each stateful domain keeps its state and
// long-lived parts in one object that the composition root makes and every caller reaches as
// state.service<voice::VoiceService>(). The shared state thus names no domain, and a domain's
// header is compiled only where that domain is used.
//
// Services are provided while the state is being built, before it is shared; after that the
// slots are only read, so reading them needs no lock. They are destroyed in the reverse order
// of their provision.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace mirevast::runtime {

class ServiceSlots {
 public:
  ServiceSlots() = default;
  ServiceSlots(const ServiceSlots&) = delete;
  ServiceSlots& operator=(const ServiceSlots&) = delete;
  ~ServiceSlots() {
    while (!slots_.empty()) {
      slots_.pop_back();
    }
  }

  // Puts the service into its slot. Each type has one slot, filled once: a second service of
  // a type would leave callers holding the first, so it is a wiring fault like a missing one.
  template <class Service>
  Service& provide(std::unique_ptr<Service> service) {
    if (find(typeid(Service)) != nullptr) {
      wiring_fault("was provided twice", typeid(Service));
    }
    Service& provided = *service;
    slots_.push_back(Slot{typeid(Service), std::shared_ptr<void>(std::move(service))});
    return provided;
  }

  // The service of that type. One that was never provided is a wiring fault of the start-up,
  // which no caller could recover from: the process ends naming the type.
  template <class Service>
  Service& get() const {
    const Slot* slot = find(typeid(Service));
    if (slot == nullptr) {
      wiring_fault("was never provided", typeid(Service));
    }
    return *static_cast<Service*>(slot->service.get());
  }

 private:
  struct Slot {
    std::type_index type;
    std::shared_ptr<void> service;
  };

  // A handful of slots: a linear search beats hashing.
  const Slot* find(std::type_index type) const {
    for (const Slot& slot : slots_) {
      if (slot.type == type) {
        return &slot;
      }
    }
    return nullptr;
  }
  [[noreturn]] static void wiring_fault(const char* what, const std::type_info& type) {
    std::fprintf(stderr, "the service %s %s\n", type.name(), what);
    std::abort();
  }

  std::vector<Slot> slots_;
};

}  // namespace mirevast::runtime
