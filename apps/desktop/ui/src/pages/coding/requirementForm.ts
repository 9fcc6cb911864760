import type { SectionRequirement, SiteRequirement } from "./codingTypes";

export interface RequirementFields {
  title: string;
  tagline: string;
  sections: string;
  contactEmail: string;
  accentColor: string;
}

export const emptyRequirement: RequirementFields = {
  title: "",
  tagline: "",
  sections: "",
  contactEmail: "",
  accentColor: "#1f6feb",
};

// One section per non-blank line: the heading before the first ":", the text after it (further
// colons, as in a time of day, stay in the text).
export function sectionsFromLines(text: string): SectionRequirement[] {
  return text
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "")
    .map((line) => {
      const colon = line.indexOf(":");
      if (colon < 0) return { heading: line, text: "" };
      return { heading: line.slice(0, colon).trim(), text: line.slice(colon + 1).trim() };
    });
}

const orNull = (value: string) => (value.trim() === "" ? null : value.trim());

export function requirementOf(fields: RequirementFields): SiteRequirement {
  return {
    title: fields.title,
    tagline: fields.tagline,
    sections: sectionsFromLines(fields.sections),
    contactEmail: orNull(fields.contactEmail),
    accentColor: orNull(fields.accentColor),
  };
}
