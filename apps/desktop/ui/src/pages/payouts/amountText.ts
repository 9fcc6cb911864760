import { formatCents } from "../../texts/money";
import { plainEuros } from "./payoutRequest";

// The amount in its currency; a currency the browser does not know (a model may write "Euro")
// is shown by its name rather than failing the page.
export function amountText(cents: number, currency: string): string {
  try {
    return formatCents(cents, currency);
  } catch {
    return `${plainEuros(cents)} ${currency}`;
  }
}
