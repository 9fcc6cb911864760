import type { TFunction } from "i18next";
import type { Draft } from "./invoiceTypes";

// Above 250 € gross an invoice must name the customer's full address (§ 14 UStG); below it a
// small-amount invoice may go without.
const smallAmountLimitCents = 25_000;

export const lacksRequiredAddress = (draft: Draft, totalCents: number) =>
  totalCents > smallAmountLimitCents && draft.customerAddress.trim() === "";

// The first reason the draft cannot be created, or null.
export function draftValidationError(draft: Draft, totalCents: number, t: TFunction<"invoices">): string | null {
  if (draft.customerName.trim() === "") return t("validation.customerName");
  if (draft.items.length === 0) return t("validation.noLines");
  for (const [at, line] of draft.items.entries()) {
    if (line.description.trim() === "") return t("validation.description", { index: at + 1 });
    // What stands in the field and cannot be read is never sent as the value it had before.
    if (Number.isNaN(line.quantity)) return t("validation.quantityUnreadable", { index: at + 1 });
    if (Number.isNaN(line.unitPriceCents)) return t("validation.priceUnreadable", { index: at + 1 });
    if (!(line.quantity > 0)) return t("validation.quantity", { index: at + 1 });
  }
  if (lacksRequiredAddress(draft, totalCents)) return t("validation.fullAddress");
  return null;
}
