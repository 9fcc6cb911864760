import i18n from "i18next";

type Values = Record<string, string>;

function fill(text: string, values: Values): string {
  return text.replace(/\{\{(\w+)\}\}/g, (whole, name: string) => values[name] ?? whole);
}

// The error views must speak even when the translation layer never came up.
export function errorText(key: string, fallback: string, values: Values = {}): string {
  if (!i18n.isInitialized) return fill(fallback, values);
  return i18n.t(`errors:${key}`, values);
}
