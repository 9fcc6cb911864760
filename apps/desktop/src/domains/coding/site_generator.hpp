#pragma once
// A small one-page site from a structured requirement: a title, a tagline, up to 20 sections,
// a contact address and an accent colour become index.html and style.css from fixed templates.
// Every text the user gave is trimmed and escaped before it goes into the page.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/record_form.hpp"
#include "domains/coding/site_check.hpp"

namespace mirevast::coding {

struct SectionRequirement {
  std::string heading;
  std::string text;
};

struct SiteRequirement {
  std::string title;
  std::string tagline;
  std::vector<SectionRequirement> sections;
  std::optional<std::string> contact_email;
  std::optional<std::string> accent_color;
};

inline constexpr std::size_t kMostSections = 20;
inline constexpr std::string_view kDefaultAccent = "#1f6feb";

// The argument "requirement": an object by its keys, or an array in field order.
const base::RecordForm<SiteRequirement>& site_requirement_form();

// The German text of the first rule the requirement breaks.
std::expected<void, std::string> validate_site_requirement(const SiteRequirement& requirement);

// The section's identifier, unique among `used`, which it joins.
std::string section_slug(std::string_view heading, std::vector<std::string>& used);

// index.html, then style.css.
std::vector<ProjectText> generate_site(const SiteRequirement& requirement);

}  // namespace mirevast::coding
