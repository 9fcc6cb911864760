import i18n from "i18next";

export type Language = "de" | "en";

export const supportedLanguages: readonly Language[] = ["de", "en"];
export const localeStorageKey = "mirevast.locale";

export function isLanguage(value: unknown): value is Language {
  return value === "de" || value === "en";
}

// undefined when the storage cannot be read at all.
function readStored(): string | null | undefined {
  try {
    return localStorage.getItem(localeStorageKey);
  } catch {
    return undefined;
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
    const stored = readStored();
    if (stored === undefined || stored === language) return false;
    store(language);
    return true;
  }
  applyLanguage(language);
  return true;
}

export function formatLocale(language: string): "en-US" | "de-DE" {
  return language.startsWith("en") ? "en-US" : "de-DE";
}
