import type { PayoutRequest } from "./payoutTypes";

function parseStored(text: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

const isText = (value: unknown): value is string => typeof value === "string";
const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

// A stored payout request as it can be sent again, or null when this version cannot read it.
export function readBackPayoutRequest(text: string): PayoutRequest | null {
  const stored = parseStored(text);
  if (!stored) return null;
  const { occurredOn, amountCents, currency, customerReference, description } = stored;
  if (!isText(occurredOn) || !isText(currency) || !isText(description) || !isNumber(amountCents)) return null;
  if (customerReference !== null && !isText(customerReference)) return null;
  return { occurredOn, amountCents, currency, customerReference, description };
}

// Cents with two decimals and a decimal comma, no grouping: "4300,00".
export const plainEuros = (cents: number) => (cents / 100).toFixed(2).replace(".", ",");

// "4300,00 EUR · 2025-08-31 · August", or the stored text itself when it cannot be read.
export function payoutAttemptSummary(text: string): string {
  const stored = readBackPayoutRequest(text);
  if (!stored) return text;
  const parts = [`${plainEuros(stored.amountCents)} ${stored.currency}`, stored.occurredOn];
  if (stored.description !== "") parts.push(stored.description);
  return parts.join(" · ");
}
