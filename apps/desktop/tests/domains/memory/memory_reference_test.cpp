// Finding the memory a correction or forget request means among the kept ones, and what it
// says once corrected.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/memory/forget/memory_forget_match.hpp"
#include "domains/memory/forget/memory_forget_request.hpp"
#include "domains/memory/memory_correction.hpp"
#include "domains/memory/memory_reference.hpp"

namespace mirevast::memory {
namespace {

// Takes a chat message through detection and then matching against a list of kept memories, and
// compares the outcome as text. The outcome is a variant, so a helper flattens it into one string
// that carries the id, the new content or the reason for refusing. The forget test skips detection
// and hands bare subjects to the matcher, then checks two whole messages against the recogniser.
// No database is involved; the lists are plain values, and this one is shared by several cases.
const std::vector<MemoryText> kMemories = {{"1", "Ich wohne in Berlin."},
                                           {"2", "Mein Hund heißt Rex."},
                                           {"3", "Ich trinke morgens Kaffee."}};

// A readable form of the outcome, so that one table covers every case.
std::string describe(const MemoryReferenceMatch& match) {
  if (const auto* m = std::get_if<Matched>(&match)) {
    return "matched " + m->id + ": " + m->new_content;
  }
  if (const auto* m = std::get_if<Unchanged>(&match)) {
    return "unchanged " + m->id;
  }
  if (const auto* m = std::get_if<Ambiguous>(&match)) {
    std::string text = "ambiguous";
    for (const auto& content : m->contents) {
      text += " | " + content;
    }
    return text;
  }
  if (const auto* m = std::get_if<NoReplacement>(&match)) {
    return "no replacement: " + m->content;
  }
  if (const auto* m = std::get_if<Sensitive>(&match)) {
    return "sensitive: " + m->content;
  }
  // Catches whatever alternative is left, so a newly added one would read as "no match" until it
  // gets its own branch.
  return "no match";
}

std::string match_message(const std::vector<MemoryText>& memories, std::string_view message) {
  const auto correction = detect_memory_correction(message);
  // "no correction" means the message was not recognised at all, while "no match" means it was but
  // fits no memory. The table expects the first nowhere, so each of its messages must pass
  // detection.
  return correction ? describe(match_memory_reference(memories, *correction)) : "no correction";
}

// A relation correction swaps just the value and keeps the rest of the memory. "Mein Hund heißt
// Rex, er ist alt." becomes "Mein Hund heißt Bello, er ist alt.": the old value ends at the comma,
// as it does at "und" or the closing mark. The memory keeps its own case and punctuation; the
// exclamation mark of the message is not carried over.
TEST(MemoryReference, CorrectionsAgainstKeptMemories) {
  const struct {
    // An empty list is valid input and gives "no match". A memory that says "heißt" twice is not
    // changed either, and the same answer comes back.
    std::vector<MemoryText> memories;
    // A message starting with "Ab jetzt" has no old and new part, so the whole message becomes the
    // new content, opening words included.
    std::string_view message;
    // Finding a memory is looser than replacing in it: "berlin" finds "Berlin" and "Berlin" finds
    // "Berlins", but neither can be replaced, hence "no replacement". "Berliner" is not even
    // found, so the ambiguous case lists two of its three memories. The sensitive outcome shows
    // the kept text; the cause can lie there ("IBAN") or in the new value ("Passwort123").
    std::string_view expected;
  } cases[] = {
      {kMemories, "Mein Hund heißt jetzt Bello!", "matched 2: Mein Hund heißt Bello."},
      {kMemories, "Ab jetzt trinke ich morgens Tee", "matched 3: Ab jetzt trinke ich morgens Tee"},
      {kMemories, "Ersetze Rex durch Rex", "unchanged 2"},
      {kMemories, "ersetze berlin durch Hamburg", "no replacement: Ich wohne in Berlin."},
      {kMemories, "Ersetze Berlin durch Hamburg", "matched 1: Ich wohne in Hamburg."},
      {{}, "Ersetze Berlin durch Hamburg", "no match"},
      {{{"1", "Ich wohne in Berlin."}, {"2", "Berlin ist laut."}, {"3", "Ich mag Berliner"}},
       "Ersetze Berlin durch Hamburg",
       "ambiguous | Ich wohne in Berlin. | Berlin ist laut."},
      {{{"1", "Ich wohne in Berlins Mitte"}},
       "Ersetze Berlin durch Hamburg",
       "no replacement: Ich wohne in Berlins Mitte"},
      {{{"1", "Mein Hund heißt Rex und ist fünf Jahre alt."}},
       "Mein Hund heißt jetzt Bello",
       "matched 1: Mein Hund heißt Bello und ist fünf Jahre alt."},
      {{{"1", "Mein Hund heißt Rex, er ist alt."}},
       "Mein Hund heißt jetzt Bello",
       "matched 1: Mein Hund heißt Bello, er ist alt."},
      {{{"1", "mein hund heißt rex"}},
       "Mein Hund heißt jetzt Bello",
       "matched 1: mein hund heißt Bello"},
      {{{"1", "Mein Hund heißt Rex!"}},
       "Mein Hund heißt jetzt Bello",
       "matched 1: Mein Hund heißt Bello!"},
      {{{"1", "Mein Hund heißt Max und meine Katze heißt Eva"}},
       "Mein Hund heißt jetzt Bello",
       "no match"},
      {kMemories, "Er heißt jetzt Max", "no match"},
      {{{"1", "Ich mag Tee"}, {"2", "Tee ist gut"}}, "Ab jetzt Kaffee", "no match"},
      {{{"1", "Meine IBAN endet auf 42"}},
       "Ersetze 42 durch 43",
       "sensitive: Meine IBAN endet auf 42"},
      {{{"1", "Das WLAN heißt Gast."}},
       "Das WLAN heißt jetzt Passwort123",
       "sensitive: Das WLAN heißt Gast."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(match_message(c.memories, c.message), c.expected) << c.message;
  }
}

TEST(MemoryReference, ForgetRequestsNameOneMemoryOrAsk) {
  // A separate list, because the third memory contains "nicht": the subject "es nicht" must not
  // find it through that word.
  const std::vector<MemoryText> kept = {{"1", "Mein Hund heißt Rex."},
                                        {"2", "Meine Frau heißt Anna."},
                                        {"3", "Ich trinke nicht gern Kaffee."}};
  const struct {
    std::string_view subject;
    std::string_view expected;
  } cases[] = {
      {"meine Adresse", "none"}, {"es nicht", "none"},     {"meinen Hund", "one 1"},
      {"Kaffee", "one 3"},       {"heißt", "ambiguous 2"},
  };
  for (const auto& c : cases) {
    const auto match = match_forget_subject(kept, c.subject);
    // Stays "none" for any outcome that neither names one memory nor lists several.
    std::string outcome = "none";
    if (const auto* one = std::get_if<ForgetNamesOne>(&match)) {
      outcome = "one " + one->memory.id;
    } else if (const auto* many = std::get_if<Ambiguous>(&match)) {
      // Just the number is compared: "heißt" stands in the memories about Rex and Anna, which
      // makes 2.
      outcome = "ambiguous " + std::to_string(many->contents.size());
    }
    EXPECT_EQ(outcome, c.expected) << c.subject;
  }
  // The whole messages: neither is a forget request, so nothing of the three can go.
  EXPECT_FALSE(parse_memory_correction("Vergiss meine Adresse"));
  // Both stages refuse on their own: the table above shows that "es nicht" would find nothing even
  // if it got as far as the matcher.
  EXPECT_FALSE(parse_memory_correction("Vergiss es nicht!"));
}

}  // namespace
}  // namespace mirevast::memory
