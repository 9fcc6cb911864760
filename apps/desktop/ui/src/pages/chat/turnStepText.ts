// How a step of a tool-using turn is described: its tool's German name and the evidence the
// tool left (an invoice number, an amount, a file, a count of hits).

export const toolStepLabels: Record<string, string> = {
  invoice_create: "Rechnung anlegen",
  invoice_pdf: "PDF erzeugen",
  invoice_list: "Rechnungen lesen",
  memory_search: "Erinnerungen durchsuchen",
  payout_list: "Zahlungseingänge lesen",
  goal_list: "Ziele lesen",
  bank_transactions: "Bankumsätze lesen",
  lead_search: "Kontakte suchen",
  knowledge_graph_read: "Wissensgraph lesen",
  calendar_events: "Termine lesen",
  revenue_summary: "Umsatz lesen",
  shop_status: "Shop-Verbindung prüfen",
  preferences_read: "Einstellungen lesen",
  shop_customers: "Shop-Kunden lesen",
  ranking_view: "Rangliste lesen",
  open_program: "Programm öffnen",
  open_website: "Website öffnen",
  open_path: "Datei oder Ordner öffnen",
  lead_create: "Kontakt anlegen",
  lead_update: "Kontakt ändern",
  outreach_draft: "Nachricht entwerfen",
  goal_create: "Ziel anlegen",
  goal_update_progress: "Zielfortschritt eintragen",
  goal_update: "Ziel ändern",
  preferences_write: "Einstellung ändern",
  mentor_advice: "Mentor fragen",
  invoice_record_payment: "Zahlung verbuchen",
  invoice_draft_from_payout: "Rechnungsentwurf aus Auszahlung",
  invoice_xrechnung: "XRechnung erzeugen",
  instrument_analysis: "Instrument analysieren",
  news_events: "Nachrichtentermine lesen",
  knowledge_graph_write: "Wissensgraph ergänzen",
  payout_create: "Auszahlung anlegen",
  payout_update: "Auszahlung ändern",
  learning_list: "Gelerntes lesen",
  learning_why: "Begründung des Gelernten lesen",
  bank_categorise: "Bankumsatz zuordnen",
  calendar_create_event: "Termin anlegen",
  calendar_delete_event: "Termin löschen",
  calendar_sync: "Kalender abgleichen",
  document_search: "Dokumente durchsuchen",
  document_links: "Dokumentverweise lesen",
  document_delete: "Dokument löschen",
  memory_correct: "Erinnerung korrigieren",
};

// A tool's German name; one the page does not know goes by its catalogue description, or a
// neutral word, never by its key.
export const toolLabel = (tool: string, description?: string) => toolStepLabels[tool] ?? description ?? "Werkzeug";

const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

// The evidence pieces joined by " · ", or null when there are none.
export function evidenceLine(evidence: unknown): string | null {
  if (typeof evidence !== "object" || evidence === null) return null;
  const e = evidence as Record<string, unknown>;
  const pieces: string[] = [];
  if (typeof e.number === "string") pieces.push(e.number);
  if (isNumber(e.total_cents) && typeof e.currency === "string") {
    pieces.push(`${(e.total_cents / 100).toFixed(2).replace(".", ",")} ${e.currency}`);
  }
  if (typeof e.path === "string") pieces.push(e.path);
  if (isNumber(e.bytes)) pieces.push(`${Math.round(e.bytes / 1024)} kB`);
  if (isNumber(e.count)) pieces.push(e.has_more === true ? `${e.count} Treffer, ${String(e.shown)} gezeigt` : `${e.count} Treffer`);
  else if (isNumber(e.shown)) pieces.push(`mindestens ${e.shown} Treffer`);
  return pieces.length > 0 ? pieces.join(" · ") : null;
}
