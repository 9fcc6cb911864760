import { formatCents } from "../../texts/money";
import { formatGermanTime } from "../../texts/formatTime";
import { decimalText } from "../../texts/percent";

// A proposed action's arguments as the owner reads them: each under a German label, amounts as
// money, days and times as German dates, flags as "Ja"/"Nein". The model names the arguments in
// the tools' own keys; one without a label still shows, as a further detail, since the owner
// approves everything the call carries.

const labels: Record<string, string> = {
  allDay: "Ganztägig",
  amount_cents: "Betrag",
  browser: "Browser",
  buyer_reference: "Leitweg-ID",
  category: "Kategorie",
  content: "Inhalt",
  currency: "Währung",
  current_value: "Aktueller Stand",
  customer_address: "Anschrift",
  customer_city: "Ort",
  customer_country_code: "Land",
  customer_name: "Kunde",
  customer_postal_code: "Postleitzahl",
  customer_reference: "Kundenreferenz",
  deadline: "Frist",
  description: "Beschreibung",
  display_name: "Anzeigename",
  endsAtLocal: "Ende",
  from: "Von",
  goal_type: "Zielart",
  hub: "Bereich",
  id: "Nummer",
  invoice_id: "Rechnung",
  issued_on: "Rechnungsdatum",
  items: "Positionen",
  key: "Einstellung",
  label: "Bezeichnung",
  lead_id: "Kontakt",
  limit: "Höchstens",
  location: "Ort",
  memory_id: "Erinnerung",
  method: "Zahlungsart",
  node_type: "Art",
  note: "Notiz",
  occurred_on: "Datum",
  paid_on: "Bezahlt am",
  path: "Pfad",
  payout_id: "Auszahlung",
  period_end: "Zeitraum bis",
  period_start: "Zeitraum von",
  platform: "Plattform",
  platform_user_id: "Nutzername",
  program: "Programm",
  quantity: "Menge",
  query: "Suche",
  service_date_from: "Leistung von",
  service_date_to: "Leistung bis",
  source_id: "Quelle",
  startsAtLocal: "Beginn",
  status: "Status",
  summary: "Zusammenfassung",
  symbol: "Symbol",
  target_metric: "Messgröße",
  target_value: "Zielwert",
  tax_rate_bp: "Steuersatz",
  template_id: "Vorlage",
  timeframe: "Zeitraum",
  timezone: "Zeitzone",
  title: "Titel",
  to: "Bis",
  transaction_id: "Buchung",
  unit_price_cents: "Einzelpreis",
  url: "Adresse",
  value: "Wert",
};

// The settings the assistant may change, by the names the settings page gives them.
const settingNames: Record<string, string> = {
  language: "Sprache",
  minimize_to_tray: "Beim Schließen ins Tray minimieren",
};

const centsKeys = new Set(["amount_cents", "unit_price_cents"]);
const dayOrTime = /^\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:?\d{2})?)?$/;

type Arguments = Record<string, unknown>;

// A goal's value is money unless the goal counts something else (a target metric).
function valueText(key: string, value: unknown, all: Arguments): string {
  if (typeof value === "boolean") return value ? "Ja" : "Nein";
  if (typeof value === "number") {
    const currency = typeof all.currency === "string" ? all.currency : "EUR";
    if (centsKeys.has(key)) return formatCents(value, currency);
    if (key === "target_value" || key === "current_value") {
      return typeof all.target_metric === "string" && all.target_metric !== "" ? decimalText(value, 0) : formatCents(Math.round(value * 100), currency);
    }
    if (key === "tax_rate_bp") return `${decimalText(value / 100, 2)} %`;
    return decimalText(value, Number.isInteger(value) ? 0 : 2);
  }
  if (typeof value === "string") {
    if (key === "key" && settingNames[value]) return settingNames[value];
    if (dayOrTime.test(value)) return formatGermanTime(value, value.length > 10, value);
    return value;
  }
  if (Array.isArray(value)) return `${value.length} ${value.length === 1 ? "Eintrag" : "Einträge"}`;
  return value === null || value === undefined ? "—" : JSON.stringify(value);
}

export function argumentRows(argumentsValue: unknown): { label: string; value: string }[] {
  if (typeof argumentsValue !== "object" || argumentsValue === null || Array.isArray(argumentsValue)) return [];
  const all = argumentsValue as Arguments;
  return Object.entries(all)
    .map(([key, value]) => ({ label: labels[key] ?? "Weitere Angabe", value: valueText(key, value, all) }));
}

// The risk tiers the page names in words ("confirm.risks.*").
export const riskTiers = new Set(["read", "low_write", "medium", "high"]);
