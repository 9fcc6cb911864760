import type { TFunction } from "i18next";
import type { Draft } from "./invoiceTypes";

// The first reason the draft cannot be created, or null.
export function draftValidationError(draft: Draft, t: TFunction<"invoices">): string | null {
  if (draft.customerName.trim() === "") return t("validation.customerName");
  if (draft.items.length === 0) return t("validation.noLines");
  for (const [at, line] of draft.items.entries()) {
    if (line.description.trim() === "") return t("validation.description", { index: at + 1 });
    if (!(line.quantity > 0)) return t("validation.quantity", { index: at + 1 });
  }
  return null;
}
