/*
 * Turns one fetched page into the message the model reads and the evidence beside it. The page
 * number fixes the offset; from that, the count and the number of items shown follow whether more
 * is to come and which sentence is used. An exact count allows firm totals, while without one the
 * texts promise only a minimum.
 */
#include "tools/paged_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "tools/read_frame.hpp"

namespace mirevast::tools {

namespace {

std::string later_page_sentence(bool count_exact, std::int64_t count, std::string_view noun,
                                std::int64_t offset, std::size_t shown) {
  if (count_exact) {
    return fmt::format(
        "{} {} insgesamt; hier {} davon ab Position {}. Das ist ein Ausschnitt — daraus keine "
        "Summe oder Gesamtaussage ableiten.",
        count, noun, shown, offset + 1);
  }
  // Needed before the "at least" sentence: an empty page at offset 100 would otherwise claim 100
  // entries nobody counted.
  if (shown == 0) {
    return fmt::format(
        "Keine {} ab Position {} — die Gesamtzahl steht nicht fest, weil der Dienst nicht gezählt "
        "hat. Frühere Seiten bleiben davon unberührt.",
        noun, offset + 1);
  }
  // With offset 100 and 20 shown this says at least 120, from position 101.
  return fmt::format(
      "Mindestens {} {} — die Gesamtzahl steht nicht fest. Hier {} davon ab Position {}; daraus "
      "keine Summe oder Gesamtaussage ableiten.",
      offset + static_cast<std::int64_t>(shown), noun, shown, offset + 1);
}

}  // namespace

std::int64_t list_page_argument(const Json& arguments) {
  if (!arguments.is_object() || !arguments.contains("page")) {
    return 1;
  }
  const Json& page = arguments["page"];
  // Clamped while still unsigned, so a number past the signed range becomes 20 and not a negative
  // page.
  if (page.is_number_unsigned()) {
    return std::clamp<std::uint64_t>(page.get<std::uint64_t>(), 1, kLastListPage);
  }
  // A negative number falls through to page 1, as do 2.0 and "2".
  if (page.is_number_integer() && page.get<std::int64_t>() >= 0) {
    return std::clamp<std::int64_t>(page.get<std::int64_t>(), 1, kLastListPage);
  }
  return 1;
}

std::string count_sentence(bool count_exact, std::int64_t count, std::string_view noun,
                           std::int64_t offset, std::size_t shown) {
  // The first page goes to the overload without an offset.
  return offset == 0 ? count_sentence(count_exact, count, noun, shown)
                     : later_page_sentence(count_exact, count, noun, offset, shown);
}

ToolOutcome paged_list_outcome(PagedList list, const Json& extra) {
  const std::int64_t offset = (list.page - 1) * kListPageSize;
  const std::size_t shown = list.items.size();
  const auto shown_count = static_cast<std::int64_t>(shown);
  // With an exact count of 120, page 2 has more (120 > 100) and page 3 with 20 items has not.
  // Without one, any page with items counts as having a successor, so only an empty page ends the
  // list.
  const bool has_more = list.count_exact ? list.count > offset + shown_count : shown > 0;
  // True only when this one page holds the whole list; the last of several pages is not complete.
  const bool complete = list.count_exact && offset == 0 && list.count == shown_count;
  // Rounds up, with an empty list as one page: 0 and 50 give 1, 51 gives 2.
  const std::int64_t pages =
      (std::max<std::int64_t>(list.count, 1) + kListPageSize - 1) / kListPageSize;
  const std::string header = count_sentence(list.count_exact, list.count, list.noun, offset, shown);
  const std::string suffix = list.count_exact ? fmt::format(" von {}", pages) : "";
  std::string message;
  // Must be tested before the plain `has_more` case, which would invite page 21;
  // `list_page_argument` would turn that back into 20.
  if (has_more && list.page >= kLastListPage) {
    message = fmt::format(
        "{} Seite {}{}, {} hier. Es gibt weitere Treffer, aber Seite 20 ist die letzte abrufbare "
        "— für den Rest die Suche eingrenzen.",
        header, list.page, suffix, shown);
  } else if (has_more) {
    message = fmt::format("{} Seite {}{}, {} hier. Für die nächsten: dieselbe Anfrage mit page {}.",
                          header, list.page, suffix, shown, list.page + 1);
  } else if (shown == 0 && list.page >= 2) {
    message = fmt::format("{} Seite {} ist leer — ab hier gibt es keine weiteren Treffer.", header,
                          list.page);
  } else if (list.page >= 2) {
    message = fmt::format("{} Seite {}, {} hier — das ist die letzte.", header, list.page, shown);
  } else {
    message = header;
  }
  // The items are moved out here, so `shown` and the header had to be taken earlier.
  std::map<std::string, Json> members{
      {"complete", complete},
      {"count", list.count_exact ? Json(list.count) : Json(nullptr)},
      {"count_exact", list.count_exact},
      {"has_more", has_more},
      {"items", std::move(list.items)},
      {"max_page", kLastListPage},
      {"page", list.page},
      {"page_size", kListPageSize},
      {"pages", list.count_exact ? Json(pages) : Json(nullptr)},
      {"shown", shown},
      {"store", list.store}};
  // A key in `extra` that is already present replaces the value above.
  for (const auto& [key, value] : extra.items()) {
    members[key] = value;
  }
  Json evidence = Json::object();
  for (auto& [key, value] : members) {
    evidence[key] = std::move(value);
  }
  return ok_outcome(std::move(message), std::move(evidence));
}

}  // namespace mirevast::tools
