// @vitest-environment jsdom
import i18n from "i18next";
import { afterEach, describe, expect, it, vi } from "vitest";
import { applyLanguage, applySettingsLanguage, localeStorageKey, storedLanguage } from "./language";
import { readNumberField } from "./numberInput";

afterEach(async () => {
  await i18n.changeLanguage("de");
  localStorage.clear();
});

describe("the stored language", () => {
  it.each([[null], ["fr"], [""], ["EN"]])("%j starts in German", (stored) => {
    if (stored !== null) localStorage.setItem(localeStorageKey, stored);
    expect(storedLanguage()).toBe("de");
  });

  it("keeps English once chosen", () => {
    applyLanguage("en");
    expect(localStorage.getItem(localeStorageKey)).toBe("en");
    expect(storedLanguage()).toBe("en");
    expect(i18n.t("account.noAccount")).toBe("No account connected");
    // The document declares it too, so the browser's date fields follow.
    expect(document.documentElement.lang).toBe("en");
  });

  it("declares German on the document by default", () => {
    expect(document.documentElement.lang).toBe("de");
  });
});

describe("applySettingsLanguage", () => {
  it("switches and stores a different language", () => {
    expect(applySettingsLanguage("en")).toBe(true);
    expect(i18n.language).toBe("en");
    expect(localStorage.getItem(localeStorageKey)).toBe("en");
  });

  it("only stores the shown language when the stored value differs", () => {
    expect(applySettingsLanguage("de")).toBe(true);
    expect(localStorage.getItem(localeStorageKey)).toBe("de");
    expect(applySettingsLanguage("de")).toBe(false);
  });

  it("counts an unreadable storage as no change", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(applySettingsLanguage("de")).toBe(false);
  });

  it.each([["fr"], [null], [42]])("ignores %j", (language) => {
    expect(applySettingsLanguage(language)).toBe(false);
    expect(i18n.language).toBe("de");
  });
});

describe("texts", () => {
  it("shows a key missing in every language as the key", () => {
    expect(i18n.t("nav.nothing")).toBe("nav.nothing");
  });

  it("reads amounts in the language shown", async () => {
    expect(readNumberField("1.234", "money")).toEqual({ value: 1234_00 });
    await i18n.changeLanguage("en");
    expect(readNumberField("1.234", "money")).toEqual({ problem: "decimals" });
    expect(readNumberField("1,234", "money")).toEqual({ value: 1234_00 });
  });
});
