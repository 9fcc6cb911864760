// The same rules, in the same order, as the back end applies to client-error reports.
const rules: [RegExp, string][] = [
  [/\b(?:eyJ|sk-|sbp_|sb_publishable_|shpat_|shpss_|xox[abprs]-)[A-Za-z0-9._-]{8,}/g, "[redacted:token]"],
  [/\b[A-Za-z0-9_-]{40,}\b/g, "[redacted:token]"],
  [/\b[A-Z]{2}\d{2}(?: ?[A-Za-z0-9]{4}){2,7}(?: ?[A-Za-z0-9]{1,4})?\b/g, "[redacted:iban]"],
  [/\b[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}\b/g, "[redacted:email]"],
  [/\b\d{1,3}(?:[.,]\d{3})+(?:[.,]\d{1,2})?\s*(?:€|EUR)/gi, "[redacted:amount]"],
  [/\b\d[\d ]{7,}\b/g, "[redacted:number]"],
];

export function redactErrorText(text: string): string {
  return rules.reduce((current, [pattern, replacement]) => current.replace(pattern, replacement), text);
}
