import { formatCents } from "../../texts/money";
import { lineTotal } from "./draftTotals";
import type { Draft, DraftLine } from "./invoiceTypes";

// The form's XRechnung fields besides the draft; empty texts are sent as null.
export interface BuyerFields {
  serviceDateFrom: string;
  serviceDateTo: string;
  buyerReference: string;
  customerEmail: string;
  customerPostalCode: string;
  customerCity: string;
}

export const emptyBuyerFields: BuyerFields = {
  serviceDateFrom: "",
  serviceDateTo: "",
  buyerReference: "",
  customerEmail: "",
  customerPostalCode: "",
  customerCity: "",
};

const buyerKeys = [
  "serviceDateFrom",
  "serviceDateTo",
  "buyerReference",
  "customerPostalCode",
  "customerCity",
  "customerElectronicAddress",
  "customerElectronicAddressScheme",
] as const;

const orNull = (text: string) => (text.trim() === "" ? null : text.trim());

// The page-local key stays behind; the line total goes along, so that a stored attempt can be
// summed up again.
const sentLine = ({ key, ...line }: DraftLine) => ({ ...line, lineTotalCents: lineTotal(line) });

// Both stores take the XRechnung fields; only the local request names the customer's country
// (null: the issuer's), which tells a stored local request from a cloud one.
export function invoiceRequest(draft: Draft, buyer: BuyerFields, cloud: boolean): Record<string, unknown> {
  const email = orNull(buyer.customerEmail);
  const common = {
    customerName: draft.customerName.trim(),
    customerAddress: draft.customerAddress,
    issuedOn: draft.issuedOn,
    taxRateBp: draft.taxRateBp,
    items: draft.items.map(sentLine),
    currency: draft.currency,
    serviceDateFrom: orNull(buyer.serviceDateFrom),
    serviceDateTo: orNull(buyer.serviceDateTo),
    buyerReference: orNull(buyer.buyerReference),
    customerPostalCode: orNull(buyer.customerPostalCode),
    customerCity: orNull(buyer.customerCity),
    customerElectronicAddress: email,
    customerElectronicAddressScheme: email ? "EM" : null,
  };
  if (cloud) return { ...common, payoutId: draft.payoutId === null ? null : String(draft.payoutId) };
  return { ...common, payoutId: draft.payoutId === null ? null : Number(draft.payoutId), customerCountryCode: null };
}

export function parseStored(text: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

const isText = (value: unknown) => typeof value === "string";
const isNullOrText = (value: unknown) => value === null || typeof value === "string";
const isNumber = (value: unknown) => typeof value === "number" && Number.isFinite(value);

// A stored invoice request as this mode would send it again, or null when it was begun for the
// other store (or by a version whose request this one cannot read).
export function readBackInvoiceRequest(text: string, cloud: boolean): Record<string, unknown> | null {
  const stored = parseStored(text);
  if (!stored) return null;
  const common =
    ["customerName", "customerAddress", "issuedOn", "currency"].every((key) => isText(stored[key])) &&
    isNumber(stored.taxRateBp) &&
    Array.isArray(stored.items);
  if (!common) return null;
  const fits = cloud
    ? isNullOrText(stored.payoutId) &&
      !("customerCountryCode" in stored) &&
      buyerKeys.every((key) => !(key in stored) || isNullOrText(stored[key]))
    : (stored.payoutId === null || isNumber(stored.payoutId)) &&
      [...buyerKeys, "customerCountryCode"].every((key) => isNullOrText(stored[key]));
  return fits ? stored : null;
}

export function readBackPaymentRequest(text: string): Record<string, unknown> | null {
  const stored = parseStored(text);
  if (!stored) return null;
  const fits =
    ["invoiceId", "paidOn", "method"].every((key) => isText(stored[key])) &&
    isNumber(stored.amountCents) &&
    isNullOrText(stored.note);
  return fits ? stored : null;
}

export const formatIsoDate = (text: string) => {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  return match ? `${match[3]}.${match[2]}.${match[1]}` : text;
};

// A line's total as the page stores it, or as the agent's call names its parts (net).
const storedLineTotal = (item: Record<string, unknown>) =>
  isNumber(item?.lineTotalCents)
    ? (item.lineTotalCents as number)
    : isNumber(item?.quantity) && isNumber(item?.unit_price_cents)
      ? (item.quantity as number) * (item.unit_price_cents as number)
      : 0;

// "Kunde · 29,15 € · 17.12.2026", or the stored text itself when it cannot be read. The agent's
// attempts store its call's arguments (customer_name, issued_on).
export function invoiceAttemptSummary(text: string): string {
  const stored = parseStored(text);
  if (!stored) return text;
  const items = Array.isArray(stored.items) ? (stored.items as Record<string, unknown>[]) : [];
  const sum = items.reduce((total, item) => total + storedLineTotal(item), 0);
  const currency = isText(stored.currency) ? (stored.currency as string) : "EUR";
  const parts = [String(stored.customerName ?? stored.customer_name ?? ""), formatCents(sum, currency)];
  const issuedOn = stored.issuedOn ?? stored.issued_on;
  if (isText(issuedOn) && issuedOn !== "") parts.push(formatIsoDate(issuedOn as string));
  return parts.join(" · ");
}

export function paymentAttemptSummary(text: string): string {
  const stored = parseStored(text);
  const amount = stored?.amountCents ?? stored?.amount_cents;
  if (!stored || !isNumber(amount)) return text;
  const parts = [formatCents(amount as number)];
  const paidOn = stored.paidOn ?? stored.paid_on;
  if (isText(paidOn) && paidOn !== "") parts.push(formatIsoDate(paidOn as string));
  return parts.join(" · ");
}
