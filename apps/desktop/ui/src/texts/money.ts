import { activeLanguage, type Language } from "./language";

export function formatCents(cents: number, currency = "EUR", locale = "de-DE"): string {
  if (!Number.isFinite(cents)) return "—";
  return new Intl.NumberFormat(locale, { style: "currency", currency }).format(cents / 100);
}

const separators: Record<Language, { group: string; decimal: string }> = {
  de: { group: ".", decimal: "," },
  en: { group: ",", decimal: "." },
};

// Reads an amount typed in the active language: the group separator is dropped and the first
// decimal separator is the point; anything left that is no number gives null.
export function parseEuroInput(text: string, language: Language = activeLanguage()): number | null {
  const { group, decimal } = separators[language];
  const bare = text.trim().replaceAll("€", "").replace(/\s+/g, "");
  if (bare === "") return null;
  const number = Number(bare.replaceAll(group, "").replace(decimal, "."));
  return Number.isFinite(number) ? Math.round(number * 100) : null;
}
