import { formatCents } from "../../texts/money";
import { readQuietly } from "./homeApi";
import { briefingText, dayText, type BriefingItem } from "./homeRules";

const lastVisitKey = "mirevast.last-visit";

// Built once per run, on the first home visit.
let built: string | null = null;

interface Payout {
  amountCents: number;
}
interface Transaction {
  amountCents: number;
  direction: string;
}
interface Invoice {
  status: string;
  totalCents: number;
  createdAt: string;
}

// What changed since the last visit and what needs doing, most urgent first; a source that
// fails is left out. `reset` forgets the built text (for tests).
export async function startupBriefing(now = new Date(), reset = false): Promise<{ text: string; fresh: boolean }> {
  if (reset) built = null;
  if (built !== null) return { text: built, fresh: false };
  const stored = localStorage.getItem(lastVisitKey);
  const lastVisit = stored && !Number.isNaN(Date.parse(stored)) ? new Date(stored) : null;
  localStorage.setItem(lastVisitKey, now.toISOString());
  const money = (cents: number) => formatCents(cents);
  const items: BriefingItem[] = [];
  const today = dayText(now);
  const shop = await readQuietly<{ lastError?: string | null } | null>("get_shopify_connection");
  if (shop?.lastError) items.push({ priority: 1, text: `dein Shop meldet einen Fehler: ${shop.lastError}` });
  const mrr = await readQuietly<number | null>("monthly_recurring_revenue");
  if (mrr && mrr > 0) items.push({ priority: 5, text: `dein wiederkehrender Umsatz liegt bei ${money(mrr)} im Monat` });
  if (lastVisit) {
    const payouts = await readQuietly<Payout[]>("list_payouts_in_range", { from: dayText(lastVisit), to: today });
    if (payouts && payouts.length > 0) {
      const sum = payouts.reduce((s, p) => s + p.amountCents, 0);
      items.push({ priority: 3, text: `es ${payouts.length === 1 ? "ist eine neue Auszahlung" : `sind ${payouts.length} neue Auszahlungen`} über ${money(sum)} dazugekommen` });
    }
  }
  const from = dayText(new Date(now.getTime() - 30 * 24 * 3600 * 1000));
  const cash = await readQuietly<{ netCashflowCents: number } | null>("cashflow_summary", { from, to: today });
  if (cash && cash.netCashflowCents < 0) items.push({ priority: 1, text: `dein Cashflow der letzten 30 Tage ist negativ bei ${money(cash.netCashflowCents)}` });
  if (cash && cash.netCashflowCents > 0) items.push({ priority: 3, text: `dein Cashflow der letzten 30 Tage liegt bei plus ${money(cash.netCashflowCents)}` });
  if (lastVisit) {
    const incoming = await readQuietly<Transaction[]>("list_bank_transactions_in_range", { from: dayText(lastVisit), to: today });
    const income = incoming?.filter((tx) => tx.direction === "income") ?? [];
    if (income.length > 0) {
      const sum = income.reduce((s, tx) => s + Math.abs(tx.amountCents), 0);
      items.push({ priority: 3, text: `es ${income.length === 1 ? "ist ein neuer Zahlungseingang" : `sind ${income.length} neue Zahlungseingänge`} über ${money(sum)} eingegangen` });
    }
  }
  const cloud = await readQuietly<Invoice[] | null>("list_cloud_invoices");
  const invoices = cloud && cloud.length > 0 ? cloud : await readQuietly<Invoice[]>("list_invoices");
  if (invoices) {
    const drafts = invoices.filter((i) => i.status === "draft");
    if (drafts.length > 0) {
      const sum = drafts.reduce((s, i) => s + i.totalCents, 0);
      items.push({ priority: 2, text: `${drafts.length} ${drafts.length === 1 ? "Rechnung wartet" : "Rechnungen warten"} noch auf den Versand, zusammen ${money(sum)}` });
    }
    if (lastVisit) {
      const sent = invoices.filter((i) => i.status === "issued" && Date.parse(i.createdAt.replace(" ", "T") + (i.createdAt.includes("Z") ? "" : "Z")) >= lastVisit.getTime());
      if (sent.length > 0) items.push({ priority: 6, text: `${sent.length} ${sent.length === 1 ? "Rechnung ist" : "Rechnungen sind"} seit deinem letzten Besuch rausgegangen` });
    }
  }
  const trading = await readQuietly<string>("get_tradingview_status");
  if (trading === "error") items.push({ priority: 4, text: "deine TradingView-Verbindung meldet einen Fehler" });
  if (trading === "stale") items.push({ priority: 4, text: "deine TradingView-Daten sind nicht mehr aktuell" });
  built = briefingText(items);
  return { text: built, fresh: true };
}
