// A time the back end wrote, as local German date and time. The database's clock writes UTC
// without a zone ("2024-03-01 14:30:00"); RFC 3339 texts carry their own. A text that does not
// read is shown as it is.
export function localTime(text: string): string {
  const iso = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/.test(text) ? `${text.replace(" ", "T")}Z` : text;
  const moment = new Date(iso);
  return Number.isNaN(moment.getTime()) ? text : moment.toLocaleString("de-DE");
}
