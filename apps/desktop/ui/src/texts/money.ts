export function formatCents(cents: number, currency = "EUR", locale = "de-DE"): string {
  if (!Number.isFinite(cents)) return "—";
  return new Intl.NumberFormat(locale, { style: "currency", currency }).format(cents / 100);
}
