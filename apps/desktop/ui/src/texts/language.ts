import i18n from "i18next";

export type Language = "de" | "en";

export const supportedLanguages: readonly Language[] = ["de", "en"];
export const localeStorageKey = "mirevast.locale";

export function isLanguage(value: unknown): value is Language {
  return value === "de" || value === "en";
}

function readStored(): string | null {
  try {
    return localStorage.getItem(localeStorageKey);
  } catch {
    return null;
  }
}

function store(language: Language): void {
  try {
    localStorage.setItem(localeStorageKey, language);
  } catch {
    // A storage that refuses only loses the choice for the next start.
  }
}

export function storedLanguage(): Language {
  const stored = readStored();
  return isLanguage(stored) ? stored : "de";
}

export function activeLanguage(): Language {
  return isLanguage(i18n.language) ? i18n.language : "de";
}

export function applyLanguage(language: Language): void {
  void i18n.changeLanguage(language);
  store(language);
}

// The language saved in the settings wins over the stored one; answers whether anything changed.
export function applySettingsLanguage(language: unknown): boolean {
  if (!isLanguage(language)) return false;
  if (i18n.language === language) {
    if (readStored() === language) return false;
    store(language);
    return true;
  }
  applyLanguage(language);
  return true;
}

export function formatLocale(language: string): "en-US" | "de-DE" {
  return language.startsWith("en") ? "en-US" : "de-DE";
}
