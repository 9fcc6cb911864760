import { describe, expect, it } from "vitest";
import { emptyBuyerFields, invoiceRequest, readBackInvoiceRequest, readBackPaymentRequest } from "./invoiceRequest";
import type { Draft } from "./invoiceTypes";

const draft: Draft = {
  customerName: " Atelier Nord ",
  customerAddress: "Hafenweg 2",
  issuedOn: "2026-12-17",
  taxRateBp: 1900,
  items: [{ key: "line-1", description: "Tasse", quantity: 2, unitPriceCents: 1000, taxRateBp: 1900 }],
  currency: "EUR",
  payoutId: null,
};

describe("the invoice request", () => {
  it("sends the XRechnung fields, empty ones as null, and the e-mail with its scheme", () => {
    const local = invoiceRequest(draft, { ...emptyBuyerFields, customerEmail: " einkauf@nord.test ", customerCity: "Kiel" }, false);
    expect(local).toEqual({
      customerName: "Atelier Nord",
      customerAddress: "Hafenweg 2",
      issuedOn: "2026-12-17",
      taxRateBp: 1900,
      items: [{ description: "Tasse", quantity: 2, unitPriceCents: 1000, taxRateBp: 1900, lineTotalCents: 2000 }],
      currency: "EUR",
      payoutId: null,
      serviceDateFrom: null,
      serviceDateTo: null,
      buyerReference: null,
      customerPostalCode: null,
      customerCity: "Kiel",
      customerCountryCode: null,
      customerElectronicAddress: "einkauf@nord.test",
      customerElectronicAddressScheme: "EM",
    });
    const cloud = invoiceRequest({ ...draft, payoutId: 7 }, emptyBuyerFields, true);
    expect(cloud.payoutId).toBe("7");
    expect(cloud).not.toHaveProperty("customerCountryCode");
    expect(cloud).toMatchObject({ buyerReference: null, customerElectronicAddressScheme: null });
  });

  const local = JSON.stringify(invoiceRequest(draft, emptyBuyerFields, false));
  const cloud = JSON.stringify(invoiceRequest({ ...draft, payoutId: "p-1" }, emptyBuyerFields, true));
  it.each([
    ["a local request locally", local, false, true],
    ["a local request in cloud mode", local, true, false],
    ["a cloud request in cloud mode", cloud, true, true],
    ["a cloud request locally", cloud, false, false],
    ["a request without items", JSON.stringify({ ...JSON.parse(cloud), items: null }), true, false],
    ["text that is no JSON", "{customerName", true, false],
  ])("reads back %s: %s", (_name, stored, inCloud, readable) => {
    expect(readBackInvoiceRequest(stored, inCloud) !== null).toBe(readable);
  });

  it.each([
    [{ invoiceId: "inv-1", paidOn: "2026-12-17", method: "cash", amountCents: 500, note: null }, true],
    [{ invoiceId: 1, paidOn: "2026-12-17", method: "cash", amountCents: 500, note: null }, false],
    [{ invoiceId: "inv-1", paidOn: "2026-12-17", method: "cash", amountCents: "5,00", note: null }, false],
  ])("reads back a stored payment %j: %s", (stored, readable) => {
    expect(readBackPaymentRequest(JSON.stringify(stored)) !== null).toBe(readable);
  });
});
