/*
 * Turns a requirement into a finished page and stylesheet. The record forms describe how the
 * requirement is read from JSON, and validation then names the first broken rule. Generation does
 * not validate again, so it must run on a requirement that has passed: the colour goes into the
 * stylesheet as given. It first derives one identifier per section, then writes the page, where
 * navigation links and sections use the same identifiers by position.
 */
#include "domains/coding/site_generator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/echoed_value.hpp"
#include "base/html_escape.hpp"
#include "base/outside_record_forms.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::coding {

namespace {

// A text that may be left out (then empty) but is never null.
struct DefaultEmptyTextForm : base::TextForm {
  static constexpr bool kOptionalInJson = true;
};

// A list of records that must be given.
template <typename T>
struct RequiredRecordListForm : base::RecordListForm<T> {
  static constexpr bool kOptionalInJson = false;
};

// The form is built on the first call and lives until the program ends, so its address can be kept
// by the outer form. The order of the entries matters too, as a requirement may come as an array
// in field order.
const base::RecordForm<SectionRequirement>& section_form() {
  using base::json_only_field;
  static const base::RecordForm<SectionRequirement> form{
      "struct SectionRequirement",
      {json_only_field("heading", &SectionRequirement::heading, base::TextForm{}),
       json_only_field("text", &SectionRequirement::text, DefaultEmptyTextForm{})}};
  return form;
}

// The length is tested first, which also keeps `front()` off an empty string. "#1f6feb" passes;
// "#fff" fails with four characters.
bool is_hex_colour(std::string_view value) {
  return value.size() == 7 && value.front() == '#' &&
         std::all_of(value.begin() + 1, value.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

bool is_mail_address(std::string_view value) {
  const std::size_t at = value.find('@');
  return at != std::string_view::npos && value.find('.', at + 1) != std::string_view::npos &&
         !base::contains_white_space(value) && value.find_first_of("\"<") == std::string_view::npos;
}

// An empty string is treated like a missing value, so an optional field left blank is neither
// checked nor shown.
bool given(const std::optional<std::string>& value) {
  return value && !value->empty();
}

std::string page_text(std::string_view text) {
  return base::escape_html(base::trim_white_space(text));
}

// Blank pieces are dropped, so empty text gives no paragraphs and extra newlines give no empty
// ones.
std::vector<std::string> paragraphs_of(std::string_view text) {
  std::vector<std::string> paragraphs;
  std::size_t start = 0;
  while (start <= text.size()) {
    // `min` turns "not found" into the end of the text. For "a\n\nb", the first piece ends at 1
    // and the next starts at 3; it ends at 4, and start becomes 6, which stops the loop.
    const std::size_t end = std::min(text.find("\n\n", start), text.size());
    const std::string_view piece = base::trim_white_space(text.substr(start, end - start));
    if (!piece.empty()) {
      paragraphs.push_back(page_text(piece));
    }
    start = end + 2;
  }
  return paragraphs;
}

// Only small letters are in the table, so the text must be lowered beforehand. Each search resumes
// behind the inserted letters.
std::string umlauts_spelled_out(std::string text) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSpelled = {
      {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"ß", "ss"}}};
  for (const auto& [letter, spelled] : kSpelled) {
    for (std::size_t at = text.find(letter); at != std::string::npos;
         at = text.find(letter, at + spelled.size())) {
      text.replace(at, letter.size(), spelled);
    }
  }
  return text;
}

// Runs of other characters become one dash: "Über uns & Team" gives "ueber-uns-team". Bytes of
// letters outside the table count as separators as well, so "Café" gives "caf".
std::string slug_base(std::string_view heading) {
  const std::string spelled = umlauts_spelled_out(base::to_lower(heading));
  std::string slug;
  bool pending_dash = false;
  for (char c : spelled) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!kept) {
      // The dash is only noted here and written before the next kept character, so a slug neither
      // starts nor ends with one.
      pending_dash = !slug.empty();
      continue;
    }
    if (pending_dash) {
      slug += '-';
      pending_dash = false;
    }
    slug += c;
  }
  // A heading such as "!!!" leaves nothing, yet the section still needs an identifier to link to.
  return slug.empty() ? "abschnitt" : slug;
}

class PageLines {
 public:
  void add(int spaces, std::string_view text) {
    page_.append(static_cast<std::size_t>(spaces), ' ');
    page_ += text;
    page_ += '\n';
  }
  // Moves the text out, so it is called once, after the last line was added.
  std::string take() { return std::move(page_); }

 private:
  std::string page_;
};

// `ids[i]` must belong to `requirement.sections[i]`. The identifiers go in unescaped because a
// slug holds nothing but ASCII letters, digits and dashes.
std::string site_page(const SiteRequirement& requirement, const std::vector<std::string>& ids) {
  const std::string title = page_text(requirement.title);
  const std::string tagline = page_text(requirement.tagline);
  PageLines page;
  page.add(0, "<!doctype html>");
  page.add(0, "<html lang=\"de\">");
  page.add(2, "<head>");
  page.add(4, "<meta charset=\"utf-8\">");
  page.add(4, "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
  page.add(4, fmt::format("<title>{}</title>", title));
  page.add(4, "<link rel=\"stylesheet\" href=\"style.css\">");
  page.add(2, "</head>");
  page.add(2, "<body>");
  page.add(4, "<header>");
  page.add(6, fmt::format("<h1>{}</h1>", title));
  // The tagline is already trimmed here, so one of mere white space leaves no empty paragraph.
  if (!tagline.empty()) {
    page.add(6, fmt::format("<p class=\"tagline\">{}</p>", tagline));
  }
  page.add(6, "<nav>");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    page.add(8, fmt::format("<a href=\"#{}\">{}</a>", ids[i],
                            page_text(requirement.sections[i].heading)));
  }
  page.add(6, "</nav>");
  page.add(4, "</header>");
  page.add(4, "<main>");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const SectionRequirement& section = requirement.sections[i];
    page.add(6, fmt::format("<section id=\"{}\">", ids[i]));
    page.add(8, fmt::format("<h2>{}</h2>", page_text(section.heading)));
    for (const std::string& paragraph : paragraphs_of(section.text)) {
      page.add(8, fmt::format("<p>{}</p>", paragraph));
    }
    page.add(6, "</section>");
  }
  page.add(4, "</main>");
  if (given(requirement.contact_email)) {
    const std::string mail = page_text(*requirement.contact_email);
    page.add(4, "<footer>");
    page.add(6, fmt::format("<a href=\"mailto:{}\">{}</a>", mail, mail));
    page.add(4, "</footer>");
  }
  page.add(2, "</body>");
  page.add(0, "</html>");
  return page.take();
}

// Doubled braces come out as single ones in the format string; the lone "{}" takes the colour. The
// other rules refer to it through --accent.
std::string site_stylesheet(std::string_view colour) {
  return fmt::format(
      ":root {{ --accent: {}; }}\n"
      "body {{ margin: 0; font-family: system-ui, sans-serif; line-height: 1.5; color: #1b1b1b; "
      "}}\n"
      "header {{ padding: 2rem 1rem; border-bottom: 4px solid var(--accent); }}\n"
      "h1 {{ margin: 0; color: var(--accent); }}\n"
      ".tagline {{ margin: .25rem 0 1rem; color: #555; }}\n"
      "nav a {{ margin-right: 1rem; color: var(--accent); }}\n"
      "main {{ max-width: 48rem; margin: 0 auto; padding: 1rem; }}\n"
      "section {{ margin: 2rem 0; }}\n"
      "footer {{ padding: 1rem; text-align: center; border-top: 1px solid #ddd; }}\n",
      colour);
}

}  // namespace

const base::RecordForm<SiteRequirement>& site_requirement_form() {
  using base::json_only_field;
  static const base::RecordForm<SiteRequirement> form{
      "struct SiteRequirement",
      {json_only_field("title", &SiteRequirement::title, base::TextForm{}),
       json_only_field("tagline", &SiteRequirement::tagline, DefaultEmptyTextForm{}),
       json_only_field("sections", &SiteRequirement::sections,
                       RequiredRecordListForm<SectionRequirement>{{{}, &section_form()}}),
       json_only_field("contactEmail", &SiteRequirement::contact_email, base::OptionalTextForm{}),
       json_only_field("accentColor", &SiteRequirement::accent_color, base::OptionalTextForm{})}};
  return form;
}

std::expected<void, std::string> validate_site_requirement(const SiteRequirement& requirement) {
  if (base::is_blank(requirement.title)) {
    return std::unexpected("Ohne Titel gibt es keine Seite — bitte einen Titel angeben.");
  }
  const bool headless = std::any_of(
      requirement.sections.begin(), requirement.sections.end(),
      [](const SectionRequirement& section) { return base::is_blank(section.heading); });
  // `any_of` is false for an empty list, so the case of no sections needs its own test.
  if (requirement.sections.empty() || headless) {
    return std::unexpected("Mindestens ein Abschnitt mit Überschrift, und keiner ohne.");
  }
  // 20 sections pass, 21 are refused.
  if (requirement.sections.size() > kMostSections) {
    return std::unexpected("Höchstens 20 Abschnitte.");
  }
  if (given(requirement.accent_color) && !is_hex_colour(*requirement.accent_color)) {
    return std::unexpected("„" + base::echoed_value(*requirement.accent_color) +
                           "“ ist keine Farbe der Form #1f6feb.");
  }
  if (given(requirement.contact_email) && !is_mail_address(*requirement.contact_email)) {
    return std::unexpected("„" + base::echoed_value(*requirement.contact_email) +
                           "“ ist keine E-Mail-Adresse.");
  }
  return {};
}

// Numbering starts at 2: three headings "Team" become "team", "team-2" and "team-3". If an earlier
// heading "Team 2" already took "team-2", a second "Team" moves on to "team-3".
std::string section_slug(std::string_view heading, std::vector<std::string>& used) {
  const std::string base_slug = slug_base(heading);
  std::string slug = base_slug;
  for (int counter = 2; std::find(used.begin(), used.end(), slug) != used.end(); ++counter) {
    slug = base_slug + "-" + std::to_string(counter);
  }
  used.push_back(slug);
  return slug;
}

// All identifiers are made before the page is written, because the navigation links to sections
// further down.
std::vector<ProjectText> generate_site(const SiteRequirement& requirement) {
  std::vector<std::string> used;
  std::vector<std::string> ids;
  for (const SectionRequirement& section : requirement.sections) {
    ids.push_back(section_slug(section.heading, used));
  }
  const std::string colour =
      given(requirement.accent_color) ? *requirement.accent_color : std::string(kDefaultAccent);
  return {{"index.html", site_page(requirement, ids)}, {"style.css", site_stylesheet(colour)}};
}

}  // namespace mirevast::coding
