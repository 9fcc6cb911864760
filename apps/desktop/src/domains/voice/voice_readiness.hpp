#pragma once
// How far each of the four customer voices is set up, as the settings page shows it: the voice
// service is asked for its slots (GET <base>/api/voice/voices) and every voice gets a verdict
// with flags and a German detail. It never fails: a service that is missing, unreachable or
// answers nonsense becomes every voice's verdict.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.hpp"
#include "domains/voice/voice_service_client.hpp"

namespace mirevast::voice {

struct SlotReadiness {
  std::string slot;
  bool local = false;
  bool configured = false;
  std::optional<bool> ready;
  std::optional<bool> credentialed;
  std::optional<bool> proven;
};

namespace service_answers {
struct NoService {};
struct Unreachable {
  std::string reason;
};
struct Unusable {
  std::string reason;
};
struct NoSlots {};
}  // namespace service_answers

using VoiceServiceAnswer =
    std::variant<service_answers::NoService, service_answers::Unreachable,
                 service_answers::Unusable, service_answers::NoSlots, std::vector<SlotReadiness>>;

enum class VoiceVerdict {
  verified,
  configured,
  refused,
  no_credential,
  no_voice_mapped,
  no_verdict,
  unreachable,
  answer_unusable,
  no_service,
  mismatch,
};

struct CustomerVoiceRow {
  std::string_view id;
  std::string_view gender;
  bool local;
};

// "male_1", "male_2", "female_1", "female_2", none of them rendered on this device.
const std::vector<CustomerVoiceRow>& customer_voices();

// The body's "slots" (absent: none); an entry without "slot" makes the whole answer unusable.
std::optional<std::vector<SlotReadiness>> read_voices_answer(std::string_view body);

VoiceServiceAnswer ask_voice_service(const VoiceServiceAccess& access);

VoiceVerdict slot_verdict(const VoiceServiceAnswer& answer, std::string_view voice_id, bool local);

// {"id","gender","local","available","auditionable","verified","state","detail"}
Json customer_voice_entry(const CustomerVoiceRow& row, const VoiceServiceAnswer& answer);

// The four entries, in the table's order.
Json voice_readiness(const VoiceServiceAccess& access);

}  // namespace mirevast::voice
