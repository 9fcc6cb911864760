#pragma once
// How far each of the four customer voices is set up, as the settings page shows it: the voice
// service is asked for its slots (GET <base>/api/voice/voices) and every voice gets a verdict
// with flags and a German detail. It never fails: a service that is unreachable or answers
// nonsense becomes every voice's verdict. A build without a voice service renders the four
// with this PC's own voices instead, and says which of them it has.

#include <functional>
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

// The entry of a voice this PC renders itself: verified where it has the voice, noVoiceMapped
// ("Diese Stimme ist auf diesem Gerät nicht installiert.") where not.
Json local_voice_entry(const CustomerVoiceRow& row, bool rendered_here);

// The four entries, in the table's order. Without a voice service nothing is asked: the voices
// are this PC's own, and `rendered_here` tells which of them it has.
Json voice_readiness(const VoiceServiceAccess& access,
                     const std::function<bool(std::string_view voice_id)>& rendered_here);

}  // namespace mirevast::voice
