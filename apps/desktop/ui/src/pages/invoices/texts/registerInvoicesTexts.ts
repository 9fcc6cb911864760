import { addTexts } from "../../../texts/addTexts";
import deInvoices from "./de/invoices.json";
import enInvoices from "./en/invoices.json";

export function registerInvoicesTexts(): void {
  addTexts({ de: { invoices: deInvoices }, en: { invoices: enInvoices } });
}
