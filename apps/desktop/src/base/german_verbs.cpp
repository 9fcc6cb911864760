#include "base/german_verbs.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <mutex>
#include <span>
#include <unordered_map>

#include "base/german_words.hpp"
#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

// A strong or mixed verb by the forms its other forms follow from: the infinitive, the third
// person singular of the present, the first of the past and the participle.
struct StrongVerb {
  std::string_view infinitive;
  std::string_view present;
  std::string_view past;
  std::string_view participle;
};

// The common strong and mixed verbs; a verb with a prefix is found through its base verb.
constexpr std::array<StrongVerb, 142> kStrongVerbs = {{
    {"backen", "backt", "backte", "gebacken"},
    {"befehlen", "befiehlt", "befahl", "befohlen"},
    {"beginnen", "beginnt", "begann", "begonnen"},
    {"beißen", "beißt", "biss", "gebissen"},
    {"bergen", "birgt", "barg", "geborgen"},
    {"bewegen", "bewegt", "bewog", "bewogen"},
    {"biegen", "biegt", "bog", "gebogen"},
    {"bieten", "bietet", "bot", "geboten"},
    {"binden", "bindet", "band", "gebunden"},
    {"bitten", "bittet", "bat", "gebeten"},
    {"blasen", "bläst", "blies", "geblasen"},
    {"bleiben", "bleibt", "blieb", "geblieben"},
    {"braten", "brät", "briet", "gebraten"},
    {"brechen", "bricht", "brach", "gebrochen"},
    {"brennen", "brennt", "brannte", "gebrannt"},
    {"bringen", "bringt", "brachte", "gebracht"},
    {"denken", "denkt", "dachte", "gedacht"},
    {"dringen", "dringt", "drang", "gedrungen"},
    {"dürfen", "darf", "durfte", "gedurft"},
    {"empfangen", "empfängt", "empfing", "empfangen"},
    {"empfehlen", "empfiehlt", "empfahl", "empfohlen"},
    {"essen", "isst", "aß", "gegessen"},
    {"fahren", "fährt", "fuhr", "gefahren"},
    {"fallen", "fällt", "fiel", "gefallen"},
    {"fangen", "fängt", "fing", "gefangen"},
    {"fechten", "ficht", "focht", "gefochten"},
    {"finden", "findet", "fand", "gefunden"},
    {"flechten", "flicht", "flocht", "geflochten"},
    {"fliegen", "fliegt", "flog", "geflogen"},
    {"fliehen", "flieht", "floh", "geflohen"},
    {"fließen", "fließt", "floss", "geflossen"},
    {"fressen", "frisst", "fraß", "gefressen"},
    {"frieren", "friert", "fror", "gefroren"},
    {"gebären", "gebärt", "gebar", "geboren"},
    {"geben", "gibt", "gab", "gegeben"},
    {"gedeihen", "gedeiht", "gedieh", "gediehen"},
    {"gehen", "geht", "ging", "gegangen"},
    {"gelingen", "gelingt", "gelang", "gelungen"},
    {"gelten", "gilt", "galt", "gegolten"},
    {"genießen", "genießt", "genoss", "genossen"},
    {"geschehen", "geschieht", "geschah", "geschehen"},
    {"gewinnen", "gewinnt", "gewann", "gewonnen"},
    {"gießen", "gießt", "goss", "gegossen"},
    {"gleichen", "gleicht", "glich", "geglichen"},
    {"gleiten", "gleitet", "glitt", "geglitten"},
    {"graben", "gräbt", "grub", "gegraben"},
    {"greifen", "greift", "griff", "gegriffen"},
    {"halten", "hält", "hielt", "gehalten"},
    {"hängen", "hängt", "hing", "gehangen"},
    {"hauen", "haut", "hieb", "gehauen"},
    {"heben", "hebt", "hob", "gehoben"},
    {"heißen", "heißt", "hieß", "geheißen"},
    {"helfen", "hilft", "half", "geholfen"},
    {"kennen", "kennt", "kannte", "gekannt"},
    {"klingen", "klingt", "klang", "geklungen"},
    {"kneifen", "kneift", "kniff", "gekniffen"},
    {"kommen", "kommt", "kam", "gekommen"},
    {"kriechen", "kriecht", "kroch", "gekrochen"},
    {"laden", "lädt", "lud", "geladen"},
    {"lassen", "lässt", "ließ", "gelassen"},
    {"laufen", "läuft", "lief", "gelaufen"},
    {"leiden", "leidet", "litt", "gelitten"},
    {"leihen", "leiht", "lieh", "geliehen"},
    {"lesen", "liest", "las", "gelesen"},
    {"liegen", "liegt", "lag", "gelegen"},
    {"lügen", "lügt", "log", "gelogen"},
    {"meiden", "meidet", "mied", "gemieden"},
    {"melken", "melkt", "molk", "gemolken"},
    {"messen", "misst", "maß", "gemessen"},
    {"mögen", "mag", "mochte", "gemocht"},
    {"nehmen", "nimmt", "nahm", "genommen"},
    {"nennen", "nennt", "nannte", "genannt"},
    {"pfeifen", "pfeift", "pfiff", "gepfiffen"},
    {"preisen", "preist", "pries", "gepriesen"},
    {"quellen", "quillt", "quoll", "gequollen"},
    {"raten", "rät", "riet", "geraten"},
    {"reiben", "reibt", "rieb", "gerieben"},
    {"reißen", "reißt", "riss", "gerissen"},
    {"reiten", "reitet", "ritt", "geritten"},
    {"rennen", "rennt", "rannte", "gerannt"},
    {"riechen", "riecht", "roch", "gerochen"},
    {"ringen", "ringt", "rang", "gerungen"},
    {"rinnen", "rinnt", "rann", "geronnen"},
    {"rufen", "ruft", "rief", "gerufen"},
    {"salzen", "salzt", "salzte", "gesalzen"},
    {"saufen", "säuft", "soff", "gesoffen"},
    {"saugen", "saugt", "sog", "gesogen"},
    {"schaffen", "schafft", "schuf", "geschaffen"},
    {"scheiden", "scheidet", "schied", "geschieden"},
    {"scheinen", "scheint", "schien", "geschienen"},
    {"schieben", "schiebt", "schob", "geschoben"},
    {"schießen", "schießt", "schoss", "geschossen"},
    {"schlafen", "schläft", "schlief", "geschlafen"},
    {"schlagen", "schlägt", "schlug", "geschlagen"},
    {"schleichen", "schleicht", "schlich", "geschlichen"},
    {"schleifen", "schleift", "schliff", "geschliffen"},
    {"schließen", "schließt", "schloss", "geschlossen"},
    {"schmeißen", "schmeißt", "schmiss", "geschmissen"},
    {"schmelzen", "schmilzt", "schmolz", "geschmolzen"},
    {"schneiden", "schneidet", "schnitt", "geschnitten"},
    {"schreiben", "schreibt", "schrieb", "geschrieben"},
    {"schreien", "schreit", "schrie", "geschrien"},
    {"schweigen", "schweigt", "schwieg", "geschwiegen"},
    {"schwimmen", "schwimmt", "schwamm", "geschwommen"},
    {"schwinden", "schwindet", "schwand", "geschwunden"},
    {"schwören", "schwört", "schwor", "geschworen"},
    {"sehen", "sieht", "sah", "gesehen"},
    {"senden", "sendet", "sandte", "gesandt"},
    {"singen", "singt", "sang", "gesungen"},
    {"sinken", "sinkt", "sank", "gesunken"},
    {"sitzen", "sitzt", "saß", "gesessen"},
    {"spinnen", "spinnt", "spann", "gesponnen"},
    {"sprechen", "spricht", "sprach", "gesprochen"},
    {"springen", "springt", "sprang", "gesprungen"},
    {"stechen", "sticht", "stach", "gestochen"},
    {"stehen", "steht", "stand", "gestanden"},
    {"stehlen", "stiehlt", "stahl", "gestohlen"},
    {"steigen", "steigt", "stieg", "gestiegen"},
    {"sterben", "stirbt", "starb", "gestorben"},
    {"stinken", "stinkt", "stank", "gestunken"},
    {"stoßen", "stößt", "stieß", "gestoßen"},
    {"streichen", "streicht", "strich", "gestrichen"},
    {"streiten", "streitet", "stritt", "gestritten"},
    {"tragen", "trägt", "trug", "getragen"},
    {"treffen", "trifft", "traf", "getroffen"},
    {"treiben", "treibt", "trieb", "getrieben"},
    {"treten", "tritt", "trat", "getreten"},
    {"trinken", "trinkt", "trank", "getrunken"},
    {"tun", "tut", "tat", "getan"},
    {"verderben", "verdirbt", "verdarb", "verdorben"},
    {"vergessen", "vergisst", "vergaß", "vergessen"},
    {"verlieren", "verliert", "verlor", "verloren"},
    {"wachsen", "wächst", "wuchs", "gewachsen"},
    {"waschen", "wäscht", "wusch", "gewaschen"},
    {"weichen", "weicht", "wich", "gewichen"},
    {"weisen", "weist", "wies", "gewiesen"},
    {"wenden", "wendet", "wandte", "gewandt"},
    {"werben", "wirbt", "warb", "geworben"},
    {"werfen", "wirft", "warf", "geworfen"},
    {"wiegen", "wiegt", "wog", "gewogen"},
    {"wissen", "weiß", "wusste", "gewusst"},
    {"ziehen", "zieht", "zog", "gezogen"},
}};

// Separable prefixes: "ge" and "zu" stand between them and the verb ("abgeholt", "abzuholen").
// Those that also make inseparable verbs ("übergeben", "umfahren") are tried both ways.
constexpr std::array<std::string_view, 31> kSeparable = {
    "ab",   "an",   "auf",   "aus",  "bei",    "dar",      "durch", "ein",
    "fest", "fort", "frei",  "her",  "heraus", "herein",   "hin",   "hinaus",
    "hoch", "los",  "mit",   "nach", "statt",  "teil",     "um",    "unter",
    "über", "vor",  "voran", "weg",  "weiter", "zusammen", "zurück"};
constexpr std::array<std::string_view, 6> kBothWays = {"durch", "über",  "um",
                                                       "unter", "wider", "wieder"};
// Inseparable prefixes: no "ge" in the participle ("bezahlt", "verkauft").
constexpr std::array<std::string_view, 10> kInseparable = {"be",  "emp", "ent",  "er",    "ge",
                                                           "ver", "zer", "miss", "wider", "hinter"};
// The endings an adjective built from a participle takes ("die gezahlte Miete").
constexpr std::array<std::string_view, 6> kAdjectiveEndings = {"", "e", "en", "er", "es", "em"};
// The finite endings of a regular verb but the infinitive's, "e" where the stem asks for one
// before those that begin with s or t.
constexpr std::array<std::string_view, 8> kWeakEndings = {"e",    "st",  "t",   "te",
                                                          "test", "ten", "tet", "end"};

// A stem shorter than this is no verb's ("ge" and a "t" around nothing).
constexpr std::size_t kShortestStem = 3;
// Words kept with their forms; past this the kept answers start afresh.
constexpr std::size_t kMostKeptVerbWords = 20000;

bool is_among(std::span<const std::string_view> list, std::string_view text) {
  return std::ranges::find(list, text) != list.end();
}

bool ends_with_any(std::string_view text, std::initializer_list<std::string_view> endings) {
  return std::ranges::any_of(endings, [&](std::string_view e) { return text.ends_with(e); });
}

// "arbeit-e-t", "rechn-e-t", "öffn-e-t": a stem ending in d or t, or in m or n after another
// consonant than l, r or h, takes an e before the endings that begin with s or t.
bool takes_linking_e(std::string_view stem) {
  if (stem.ends_with('d') || stem.ends_with('t')) {
    return true;
  }
  if (stem.size() < 2 || !(stem.ends_with('m') || stem.ends_with('n'))) {
    return false;
  }
  const char before = stem[stem.size() - 2];
  if (before == 'h') {
    return stem.size() > 2 && stem[stem.size() - 3] == 'c';  // "rech-n-et", not "wohnt"
  }
  return std::string_view("bcdfgkpstvwxz").find(before) != std::string_view::npos;
}

class Forms {
 public:
  void add(std::string form) {
    if (!form.empty() && std::ranges::find(forms_, form) == forms_.end()) {
      forms_.push_back(std::move(form));
    }
  }
  void add_participle(const std::string& participle) {
    for (std::string_view ending : kAdjectiveEndings) {
      add(participle + std::string(ending));
    }
  }
  std::vector<std::string> take() && { return std::move(forms_); }
  const std::vector<std::string>& list() const { return forms_; }

 private:
  std::vector<std::string> forms_;
};

// The infinitive a regular verb's stem has: "liefer-n", "sammel-n", "zahl-en", "stornier-en".
std::string weak_infinitive(std::string_view stem) {
  const bool short_ending = ends_with_any(stem, {"el", "er"}) && !stem.ends_with("ier");
  return std::string(stem) + (short_ending ? "n" : "en");
}

// The participle of a regular verb: "ge" after its separable prefix, none before an inseparable
// prefix or -ieren ("abgeholt", "bezahlt", "storniert").
std::string participle_of(std::string_view prefix, std::string_view stem) {
  const bool no_ge =
      stem.ends_with("ier") || std::ranges::any_of(kInseparable, [&](std::string_view insep) {
        return stem.starts_with(insep) && stem.size() > insep.size() + 2;
      });
  return std::string(prefix) + (no_ge ? "" : "ge") + std::string(stem) +
         (takes_linking_e(stem) ? "et" : "t");
}

// The forms of a regular verb joined to its separable prefix (none: empty), the participle
// with "ge" where the verb takes one.
void add_weak_forms(std::string_view prefix, std::string_view stem, Forms& forms) {
  const std::string p(prefix);
  const std::string s(stem);
  const std::string e = takes_linking_e(stem) ? "e" : "";
  for (std::string_view ending : kWeakEndings) {
    const bool needs_e = ending.starts_with('s') || ending.starts_with('t');
    forms.add(p + s + (needs_e ? e : "") + std::string(ending));
  }
  forms.add(p + weak_infinitive(stem));
  if (s.ends_with("el")) {
    forms.add(p + s.substr(0, s.size() - 2) + "le");  // "ich sammle"
  }
  forms.add_participle(participle_of(prefix, stem));
  if (!p.empty()) {
    forms.add(p + "zu" + weak_infinitive(stem));
  }
}

// The present and past forms of a strong verb, the participle apart.
void add_strong_finite(const StrongVerb& verb, const std::string& prefix, Forms& forms) {
  const std::string infinitive(verb.infinitive);
  const std::string stem =
      infinitive.substr(0, infinitive.size() - (infinitive.ends_with("en") ? 2 : 1));
  const std::string e = takes_linking_e(stem) ? "e" : "";
  for (const std::string& form :
       {infinitive, stem + "e", stem + e + "st", stem + e + "t", stem + "end"}) {
    forms.add(prefix + form);
  }
  const std::string present(verb.present);
  forms.add(prefix + present);
  forms.add(prefix + present + "st");  // "du brätst", "du hältst"
  if (present.ends_with('t')) {
    forms.add(prefix + present.substr(0, present.size() - 1) + "st");  // "du gibst"
  }
  const std::string past(verb.past);
  forms.add(prefix + past);
  if (past.ends_with("te")) {  // "brachte", "wusste"
    for (std::string_view ending : {"st", "n", "t"}) {
      forms.add(prefix + past + std::string(ending));
    }
    return;
  }
  for (std::string_view ending : {"st", "est", "en", "t", "et"}) {
    forms.add(prefix + past + std::string(ending));
  }
}

// A strong verb's forms with a prefix: joined, with "ge" and "zu" after a separable one, the
// participle without "ge" after an inseparable one.
void add_strong_forms(const StrongVerb& verb, std::string_view prefix, bool separable,
                      Forms& forms) {
  const std::string p(prefix);
  add_strong_finite(verb, p, forms);
  const std::string participle(verb.participle);
  const bool has_ge = participle.starts_with("ge") && !verb.infinitive.starts_with("ge");
  if (separable || prefix.empty()) {
    forms.add_participle(p + participle);
  }
  if (!prefix.empty() && (!separable || is_among(kBothWays, prefix)) && has_ge) {
    forms.add_participle(p + participle.substr(2));
  }
  if (separable) {
    forms.add(p + "zu" + std::string(verb.infinitive));
  }
}

// Every form of every strong verb, each naming its verb.
const std::unordered_multimap<std::string, std::size_t>& strong_forms() {
  static const std::unordered_multimap<std::string, std::size_t> forms = [] {
    std::unordered_multimap<std::string, std::size_t> all;
    for (std::size_t i = 0; i < kStrongVerbs.size(); ++i) {
      Forms verb;
      add_strong_forms(kStrongVerbs[i], "", false, verb);
      for (const std::string& form : verb.list()) {
        all.emplace(form, i);
      }
    }
    return all;
  }();
  return forms;
}

// Whether the word list derives the word from the infinitive, as it does the regular forms
// ("zahlt" from "zahlen"), or knows the word only as itself (most participles).
bool listed_as_form_of(std::string_view form, std::string_view infinitive) {
  const GermanWord listed = german_word(form);
  if (!listed.known) {
    return true;
  }
  const bool of_infinitive =
      std::ranges::find(listed.base_forms, infinitive) != listed.base_forms.end();
  const bool only_itself =
      std::ranges::all_of(listed.base_forms, [&](const std::string& base) { return base == form; });
  return of_infinitive || only_itself;
}

// Whether the list conjugates the stem as a regular verb of this infinitive: "zahl" as
// "zahlen", since it takes "zahlt" from it; not "war" as "waren" beyond what it lists.
bool conjugated_regularly(std::string_view stem, std::string_view infinitive) {
  const std::string third = std::string(stem) + (takes_linking_e(stem) ? "et" : "t");
  const GermanWord listed = german_word(third);
  return std::ranges::find(listed.base_forms, infinitive) != listed.base_forms.end();
}

// The stems a regular form can have: what is left when an ending, a participle's "ge" and
// its "t", or an adjective's ending on it, are taken off.
std::vector<std::string> weak_stems(std::string_view word) {
  std::vector<std::string> stems;
  auto keep = [&](std::string_view stem) {
    if (utf8_length(stem) >= kShortestStem && std::ranges::find(stems, stem) == stems.end()) {
      stems.emplace_back(stem);
    }
  };
  for (std::string_view adjective : kAdjectiveEndings) {
    if (!word.ends_with(adjective)) {
      continue;
    }
    const std::string_view bare = word.substr(0, word.size() - adjective.size());
    if (!bare.ends_with('t')) {
      continue;
    }
    std::string_view participle = bare.substr(0, bare.size() - 1);
    if (participle.ends_with('e') && takes_linking_e(participle.substr(0, participle.size() - 1))) {
      participle.remove_suffix(1);  // "gearbeit-e-t"
    }
    if (participle.starts_with("ge")) {
      keep(participle.substr(2));
    }
    keep(participle);  // "bezahlt", "storniert", "zahlt"
  }
  for (std::string_view ending : {"en", "n", "e", "est", "st", "et", "ete", "test", "etest", "ten",
                                  "eten", "tet", "etet", "te", "end"}) {
    if (word.ends_with(ending)) {
      const std::string_view stem = word.substr(0, word.size() - ending.size());
      if (ending != "n" || (ends_with_any(stem, {"el", "er"}) && !stem.ends_with("ier"))) {
        keep(stem);
      }
    }
  }
  return stems;
}

void add_regular_verbs(std::string_view prefix, std::string_view rest, Forms& forms) {
  for (const std::string& stem : weak_stems(rest)) {
    const std::string infinitive = weak_infinitive(stem);
    if (!conjugated_regularly(stem, infinitive)) {
      continue;
    }
    if (!prefix.empty() && !german_word(std::string(prefix) + infinitive).known) {
      continue;
    }
    Forms verb;
    add_weak_forms(prefix, stem, verb);
    const std::string whole = std::string(prefix) + infinitive;
    const std::string participle = participle_of(prefix, stem);
    for (std::string& form : std::move(verb).take()) {
      // The participle is the verb's by grammar, whatever other verb the list takes it from
      // ("gemahnt" of "mahnen" and of "gemahnen"); another form only where the list agrees.
      if (form.starts_with(participle) || listed_as_form_of(form, whole) ||
          listed_as_form_of(form, infinitive)) {
        forms.add(std::move(form));
      }
    }
  }
}

void add_strong_verbs(std::string_view prefix, bool separable, std::string_view rest,
                      Forms& forms) {
  const auto [first, last] = strong_forms().equal_range(std::string(rest));
  for (auto it = first; it != last; ++it) {
    add_strong_forms(kStrongVerbs[it->second], prefix, separable, forms);
  }
}

// The verb after a separable prefix, as it stands joined, in a participle or a zu-infinitive
// ("abholen", "abgeholt", "abzuholen").
void add_after_separable(std::string_view prefix, std::string_view rest, Forms& forms) {
  add_strong_verbs(prefix, true, rest, forms);
  add_regular_verbs(prefix, rest, forms);
  if (rest.starts_with("zu") && utf8_length(rest) > 2 + kShortestStem) {
    add_strong_verbs(prefix, true, rest.substr(2), forms);
    add_regular_verbs(prefix, rest.substr(2), forms);
  }
}

// A strong verb after an inseparable prefix, its participle without "ge" ("erhalten",
// "verbracht").
void add_after_inseparable(std::string_view prefix, std::string_view rest, Forms& forms) {
  add_strong_verbs(prefix, false, rest, forms);
  add_strong_verbs(prefix, false, "ge" + std::string(rest), forms);
}

std::vector<std::string> forms_of(std::string_view word) {
  const GermanWord listed = german_word(word);
  if (listed.noun_only) {
    return {};  // "Rechnungen" is no form of a verb "rechnungen"
  }
  // A word that is a noun too is taken for the noun unless it is an infinitive: "Stand" asks
  // for no "steht", "Kosten" for "kostet".
  if (has_noun_reading(listed) && !ends_with_any(word, {"en", "ern", "eln"})) {
    return {};
  }
  Forms forms;
  add_strong_verbs("", false, word, forms);
  // An inseparable prefix stays on the stem: "bezahl-t", "verkauf-te".
  add_regular_verbs("", word, forms);
  for (std::string_view prefix : kSeparable) {
    if (word.starts_with(prefix) && utf8_length(word) > utf8_length(prefix) + kShortestStem) {
      add_after_separable(prefix, word.substr(prefix.size()), forms);
    }
  }
  for (std::string_view prefix : kInseparable) {
    if (word.starts_with(prefix) && utf8_length(word) > utf8_length(prefix) + kShortestStem) {
      add_after_inseparable(prefix, word.substr(prefix.size()), forms);
    }
  }
  return std::move(forms).take();
}

}  // namespace

bool is_verb_stem(std::string_view text) {
  const std::string infinitive = weak_infinitive(text);
  return conjugated_regularly(text, infinitive) ||
         std::ranges::any_of(kStrongVerbs,
                             [&](const StrongVerb& verb) { return verb.infinitive == infinitive; });
}

std::vector<std::string> verb_forms(std::string_view word) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::vector<std::string>> kept;
  {
    const std::lock_guard lock(mutex);
    if (const auto found = kept.find(std::string(word)); found != kept.end()) {
      return found->second;
    }
  }
  std::vector<std::string> forms = forms_of(word);
  const std::lock_guard lock(mutex);
  if (kept.size() >= kMostKeptVerbWords) {
    kept.clear();
  }
  kept.emplace(std::string(word), forms);
  return forms;
}

}  // namespace mirevast::base
