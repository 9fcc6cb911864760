import { describe, expect, it } from "vitest";
import { formatLocale } from "./language";
import { formatCents } from "./money";

describe("formatCents", () => {
  it("writes German amounts with a no-break space before the euro sign", () => {
    expect(formatCents(123456)).toBe("1.234,56\u00a0€");
    expect(formatCents(-5)).toBe("-0,05\u00a0€");
  });

  it("follows the locale and the currency", () => {
    expect(formatCents(123456, "EUR", "en-US")).toBe("€1,234.56");
    expect(formatCents(100, "USD", "de-DE")).toBe("1,00\u00a0$");
  });

  it.each([NaN, Infinity, undefined as unknown as number])("writes %s as a dash", (value) =>
    expect(formatCents(value)).toBe("—"),
  );
});

describe("formatLocale", () => {
  it.each([
    ["en", "en-US"],
    ["en-GB", "en-US"],
    ["de", "de-DE"],
    ["fr", "de-DE"],
  ])("%s is formatted as %s", (language, locale) => expect(formatLocale(language)).toBe(locale));
});
