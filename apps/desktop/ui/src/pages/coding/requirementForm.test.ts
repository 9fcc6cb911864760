import { describe, expect, it } from "vitest";
import { emptyRequirement, requirementOf, sectionsFromLines } from "./requirementForm";

describe("the requirement form", () => {
  it("cuts each line at its first colon and skips blank lines", () => {
    expect(sectionsFromLines("Leistungen: Was wir anbieten\n\n  Kontakt  \nÖffnungszeiten: ab 10:00 Uhr: täglich\n")).toEqual([
      { heading: "Leistungen", text: "Was wir anbieten" },
      { heading: "Kontakt", text: "" },
      { heading: "Öffnungszeiten", text: "ab 10:00 Uhr: täglich" },
    ]);
  });

  it("sends an empty address or colour as none, the others trimmed", () => {
    expect(requirementOf({ ...emptyRequirement, title: "T", contactEmail: "  ", accentColor: " #ABCDEF " })).toMatchObject({
      contactEmail: null,
      accentColor: "#ABCDEF",
    });
  });
});
