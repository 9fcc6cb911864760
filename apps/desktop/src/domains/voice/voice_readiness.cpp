/*
 * Asks the voice service once for its slots, judges each customer voice against the answer and
 * writes one JSON entry per voice. The request ends in a variant, either the slot list or the
 * reason there is none, and slot_verdict reduces that variant and a voice id to one verdict. The
 * verdict then selects a table row with the flags and the German detail. Without a configured
 * service the request is skipped, and the caller's rendered_here decides between two verdicts.
 * Both ways end in entry_for, so the entries have the same shape.
 */
#include "domains/voice/voice_readiness.hpp"

#include <array>

#include "base/json_parse.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice::voice_readiness";
constexpr std::string_view kVoicesPath = "/api/voice/voices";
constexpr std::string_view kNotInstalledHere =
    "Diese Stimme ist auf diesem Gerät nicht installiert.";

// What one verdict looks like in the entry. The two flags are separate because a refused voice is
// not available and may still be auditioned; in the other rows they agree. The table is indexed by
// the enum's value, so a verdict inserted in one place only would shift the texts of those after
// it. For example, no_voice_mapped has the value 4 and reads the fifth row.
struct VerdictText {
  std::string_view wire;
  bool available;
  bool auditionable;
  std::string_view detail;
};

// In the order of VoiceVerdict.
constexpr std::array<VerdictText, 10> kVerdicts = {{
    {"verified", true, true, ""},
    {"configured", true, true, "Eingerichtet — noch nicht ausprobiert."},
    {"refused", false, true, "Der Stimmanbieter hat diese Stimme abgelehnt."},
    {"noCredential", false, false, "Der Sprachdienst hat noch keinen Zugang zum Stimmanbieter."},
    {"noVoiceMapped", false, false, "Für diese Stimme ist auf dem Server keine Stimme hinterlegt."},
    {"noVerdict", true, true,
     "Der Sprachdienst hat diese Stimme nicht bewertet — Hörprobe entscheidet."},
    {"unreachable", true, true, "Sprachdienst nicht erreichbar — Hörprobe entscheidet."},
    {"answerUnusable", true, true,
     "Der Sprachdienst hat unerwartet geantwortet — Hörprobe entscheidet."},
    {"noService", false, false, "Für diese Stimme ist kein Sprachdienst eingerichtet."},
    {"mismatch", false, false, "Sprachdienst und App sind sich über diese Stimme nicht einig."},
}};

// A member that is absent or null is none; another type makes the entry unreadable.
bool read_flag(const Json& entry, const char* name, std::optional<bool>& into) {
  const auto found = entry.find(name);
  // The target stays untouched, so an optional flag remains empty and "not said" can be told from
  // false.
  if (found == entry.end() || found->is_null()) {
    return true;
  }
  if (!found->is_boolean()) {
    return false;
  }
  into = found->get<bool>();
  return true;
}

// One entry of the answer, or none if it is no object, has no text "slot" or holds a flag of the
// wrong type. Unknown members are ignored. The flags local and configured fall back to false,
// while ready, credentialed and proven keep their empty state, because the verdict depends on it.
std::optional<SlotReadiness> read_slot(const Json& entry) {
  if (!entry.is_object()) {
    return std::nullopt;
  }
  const auto slot = entry.find("slot");
  if (slot == entry.end() || !slot->is_string()) {
    return std::nullopt;
  }
  SlotReadiness readiness;
  readiness.slot = slot->get<std::string>();
  std::optional<bool> local;
  std::optional<bool> configured;
  if (!read_flag(entry, "local", local) || !read_flag(entry, "configured", configured) ||
      !read_flag(entry, "ready", readiness.ready) ||
      !read_flag(entry, "credentialed", readiness.credentialed) ||
      !read_flag(entry, "proven", readiness.proven)) {
    return std::nullopt;
  }
  readiness.local = local.value_or(false);
  readiness.configured = configured.value_or(false);
  return readiness;
}

// The order of the checks decides which finding wins. For example, ready false with proven false
// is refused, even if no voice is configured; ready true without proven is configured; ready false
// with configured true and credentialed false is no_credential.
VoiceVerdict verdict_of_slot(const SlotReadiness& slot, bool local) {
  // A disagreement outranks the other flags. The table's rows all say not local, so a slot
  // reporting "local": true becomes a mismatch even when it is ready and proven.
  if (slot.local != local) {
    logging::warn(kTarget,
                  "the voice service and this build disagree about where a voice is rendered",
                  {{"slot", slot.slot},
                   {"server_local", slot.local ? "true" : "false"},
                   {"app_local", local ? "true" : "false"}});
    return VoiceVerdict::mismatch;
  }
  // This tests whether the flag was sent, not its value. Without it the remaining flags are not
  // consulted, not even a proven of false.
  if (!slot.ready) {
    return VoiceVerdict::no_verdict;
  }
  // An empty optional does not equal false, so only an explicit false counts as a refusal.
  if (slot.proven == false) {
    return VoiceVerdict::refused;
  }
  if (*slot.ready) {
    // False was handled above, so a proven that holds a value here holds true.
    return slot.proven ? VoiceVerdict::verified : VoiceVerdict::configured;
  }
  if (!slot.configured) {
    return VoiceVerdict::no_voice_mapped;
  }
  // Not ready, though a voice is configured and no missing credential was reported: the flags give
  // no cause, so the verdict stays open.
  return slot.credentialed == false ? VoiceVerdict::no_credential : VoiceVerdict::no_verdict;
}

}  // namespace

const std::vector<CustomerVoiceRow>& customer_voices() {
  static const std::vector<CustomerVoiceRow> rows = {{"male_1", "male", false},
                                                     {"male_2", "male", false},
                                                     {"female_1", "female", false},
                                                     {"female_2", "female", false}};
  return rows;
}

std::optional<std::vector<SlotReadiness>> read_voices_answer(std::string_view body) {
  auto json = base::parse_json(body);
  if (!json || !json->is_object()) {
    return std::nullopt;
  }
  std::vector<SlotReadiness> slots;
  const auto listed = json->find("slots");
  if (listed == json->end()) {
    // An object without "slots" is a valid answer with an empty list; "slots": null is not an
    // array and makes the answer unusable.
    return slots;
  }
  if (!listed->is_array()) {
    return std::nullopt;
  }
  for (const Json& entry : *listed) {
    auto slot = read_slot(entry);
    // One unreadable entry discards the slots already read, so a partial list is not mistaken for
    // the whole.
    if (!slot) {
      return std::nullopt;
    }
    slots.push_back(std::move(*slot));
  }
  return slots;
}

// Failures come back as alternatives of the variant, not as errors, so the caller can still give
// each voice a verdict. A blank base returns before a request is built.
VoiceServiceAnswer ask_voice_service(const VoiceServiceAccess& access) {
  namespace a = service_answers;
  if (!voice_service_configured(access.base)) {
    return a::NoService{};
  }
  // The lambda gathers the ways the request can end into one value, so the reason is logged in one
  // place below.
  const auto outcome = [&]() -> VoiceServiceAnswer {
    auto answer = access.client.send(voice_service_request(access, kVoicesPath));
    if (!answer) {
      return a::Unreachable{answer.error().message};
    }
    if (answer->status < 200 || answer->status > 299) {
      return a::Unusable{"HTTP " + std::to_string(answer->status)};
    }
    auto slots = read_voices_answer(answer->body);
    if (!slots) {
      return a::Unusable{"the answer is no list of voice slots"};
    }
    // An empty list gets its own alternative and is not logged as a failure; each voice then ends
    // as no_verdict.
    if (slots->empty()) {
      return a::NoSlots{};
    }
    return std::move(*slots);
  }();
  // Points into outcome, which outlives it; it stays null when the service answered readably.
  const std::string* reason = nullptr;
  if (const auto* unreachable = std::get_if<a::Unreachable>(&outcome)) {
    reason = &unreachable->reason;
  } else if (const auto* unusable = std::get_if<a::Unusable>(&outcome)) {
    reason = &unusable->reason;
  }
  if (reason != nullptr) {
    logging::info(kTarget, "voice readiness could not be established", {{"reason", *reason}});
  }
  return outcome;
}

// Failures of the whole request apply to each voice alike; only a slot list is searched by id. If
// an id is listed twice, the first slot counts.
VoiceVerdict slot_verdict(const VoiceServiceAnswer& answer, std::string_view voice_id, bool local) {
  namespace a = service_answers;
  if (std::holds_alternative<a::NoService>(answer)) {
    return VoiceVerdict::no_service;
  }
  if (std::holds_alternative<a::Unreachable>(answer)) {
    return VoiceVerdict::unreachable;
  }
  if (std::holds_alternative<a::Unusable>(answer)) {
    return VoiceVerdict::answer_unusable;
  }
  if (const auto* slots = std::get_if<std::vector<SlotReadiness>>(&answer)) {
    for (const SlotReadiness& slot : *slots) {
      if (slot.slot == voice_id) {
        return verdict_of_slot(slot, local);
      }
    }
  }
  // Reached when the service listed no slots or none with this id.
  return VoiceVerdict::no_verdict;
}

namespace {

Json entry_for(const CustomerVoiceRow& row, bool local, VoiceVerdict verdict) {
  const VerdictText& text = kVerdicts[static_cast<std::size_t>(verdict)];
  // The table's text speaks of the server, which would be wrong for a voice this PC renders, so
  // that one case gets its own detail.
  const std::string_view detail =
      local && verdict == VoiceVerdict::no_voice_mapped ? kNotInstalledHere : text.detail;
  return Json{{"id", row.id},
              {"gender", row.gender},
              {"local", local},
              {"available", text.available},
              {"auditionable", text.auditionable},
              {"verified", verdict == VoiceVerdict::verified},
              {"state", text.wire},
              {"detail", detail}};
}

}  // namespace

Json customer_voice_entry(const CustomerVoiceRow& row, const VoiceServiceAnswer& answer) {
  return entry_for(row, row.local, slot_verdict(answer, row.id, row.local));
}

// Passes true for local whatever the row says, since the rows describe the setup with a service.
Json local_voice_entry(const CustomerVoiceRow& row, bool rendered_here) {
  return entry_for(row, true,
                   rendered_here ? VoiceVerdict::verified : VoiceVerdict::no_voice_mapped);
}

Json voice_readiness(const VoiceServiceAccess& access,
                     const std::function<bool(std::string_view voice_id)>& rendered_here) {
  Json voices = Json::array();
  if (!voice_service_configured(access.base)) {
    for (const CustomerVoiceRow& row : customer_voices()) {
      voices.push_back(local_voice_entry(row, rendered_here(row.id)));
    }
    return voices;
  }
  // One answer serves the four rows, so they reflect the same moment and a slow service is waited
  // for once.
  const VoiceServiceAnswer answer = ask_voice_service(access);
  for (const CustomerVoiceRow& row : customer_voices()) {
    voices.push_back(customer_voice_entry(row, answer));
  }
  return voices;
}

}  // namespace mirevast::voice
