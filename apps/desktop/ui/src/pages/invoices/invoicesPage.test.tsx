import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { InvokeName } from "../../client/transport";
import { installFakeTransport } from "../../testing/fakeTransport";
import { fakeWriteIntents } from "../../testing/fakeWriteIntents";
import { resetStores } from "../../testing/resetStores";
import { InvoicesPage } from "./InvoicesPage";
import type { ListedInvoice } from "./invoiceTypes";
import { findEnabledButton } from "../../testing/enabledButton";

afterEach(() => {
  resetStores();
  vi.restoreAllMocks();
});

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

const settings = {
  issuerName: "Kim Keramik",
  numberPrefix: "2026",
  issuerAddress: "Hauptstraße 1",
  issuerPostalCode: "10115",
  issuerCity: "Berlin",
  issuerCountryCode: "DE",
  issuerTaxNumber: "12/345/67890",
  issuerVatId: "",
  defaultTaxRateBp: 1900,
  smallBusiness: false,
  issuerElectronicAddress: "",
  issuerContactName: "",
  issuerContactPhone: "",
  issuerContactEmail: "",
  bankIban: "",
  bankBic: "",
  paymentTermsDays: 14,
  footerNote: "",
};

const listed = (id: number | string, extra: Partial<ListedInvoice> = {}): ListedInvoice => ({
  id,
  invoiceNumber: `2026-00${id}`,
  customerName: "Atelier Nord",
  issuedOn: "2026-12-01",
  dueOn: "2026-12-15",
  totalCents: 2915,
  currency: "EUR",
  paidCents: 0,
  remainingCents: 2915,
  paymentState: "open",
  pdfPath: null,
  ...extra,
});

// A cloud account in memory: invoices and payments, each written once per operation id.
function cloudAccount() {
  const invoices: (ListedInvoice & { operationId: string; request: Record<string, unknown> })[] = [];
  const payments: { id: string; invoiceId: string; amountCents: number; paidOn: string; method: string; note: string | null; operationId: string }[] = [];
  const written = (kind: string, id: string) => {
    const list = kind === "invoice" ? invoices : payments;
    return list.find((record) => record.operationId === id)?.id.toString() ?? null;
  };
  const intents = fakeWriteIntents("cloud:org-1", written);
  const createInvoice = vi.fn(({ agentOperationId, ...request }: Record<string, unknown>) => {
    const earlier = invoices.find((invoice) => invoice.operationId === agentOperationId);
    if (earlier) return earlier;
    const invoice = { ...listed(`inv-${invoices.length + 1}`), operationId: String(agentOperationId), request };
    invoices.push(invoice);
    return invoice;
  });
  const answers: Answers = {
    ...intents.answers,
    get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "kim@example.test" }),
    get_invoice_settings: () => settings,
    list_cloud_invoices_with_payments: () =>
      invoices.map((invoice) => {
        const paid = payments.filter((payment) => payment.invoiceId === invoice.id).reduce((sum, payment) => sum + payment.amountCents, 0);
        return { ...invoice, paidCents: paid, remainingCents: invoice.totalCents - paid };
      }),
    list_cloud_invoice_payments: ({ invoiceId }) => payments.filter((payment) => payment.invoiceId === invoiceId),
    create_cloud_invoice: createInvoice,
    generate_cloud_invoice_pdf: ({ invoiceId }) => `/data/invoices/cloud-${invoiceId}.pdf`,
    check_xrechnung_readiness: () => [],
    record_cloud_invoice_payment: ({ agentOperationId, invoiceId, amountCents, paidOn, method, note }) => {
      const payment = { id: `pay-${payments.length + 1}`, invoiceId: String(invoiceId), amountCents: Number(amountCents), paidOn: String(paidOn), method: String(method), note: note as string | null, operationId: String(agentOperationId) };
      payments.push(payment);
      return payment;
    },
  };
  return { invoices, payments, intents, answers, createInvoice };
}

function renderPage(answers: Answers, windowShell = false) {
  const bridge = installFakeTransport(answers, { windowShell });
  render(
    <MemoryRouter>
      <InvoicesPage />
    </MemoryRouter>,
  );
  return { bridge, calls: (name: string) => bridge.invoke.mock.calls.filter(([called]) => called === name) };
}

const row = (index: number) => within(screen.getByRole("table")).getAllByRole("row")[index + 1];

async function fillTwoRateDraft() {
  fireEvent.click(await findEnabledButton("Neue Rechnung"));
  fireEvent.change(screen.getByLabelText("Kundenname"), { target: { value: "Atelier Nord" } });
  const setLine = (index: number, description: string, quantity: string, price: string, rate: string) => {
    fireEvent.change(screen.getByLabelText(`Beschreibung ${index}`), { target: { value: description } });
    const quantityField = screen.getByLabelText(`Menge ${index}`);
    fireEvent.focus(quantityField);
    fireEvent.change(quantityField, { target: { value: quantity } });
    fireEvent.blur(quantityField);
    const priceField = screen.getByLabelText(`Einzelpreis ${index}`);
    fireEvent.focus(priceField);
    fireEvent.change(priceField, { target: { value: price } });
    fireEvent.blur(priceField);
    fireEvent.change(screen.getByLabelText(`USt. ${index}`), { target: { value: rate } });
  };
  setLine(1, "Tasse", "2", "10,00", "1900");
  fireEvent.click(screen.getByRole("button", { name: "Position hinzufügen" }));
  setLine(2, "Versand", "1", "5,00", "700");
}

describe("creating an invoice", () => {
  it("shows the grouped totals while editing and writes one invoice for a double press", async () => {
    const account = cloudAccount();
    const { calls } = renderPage(account.answers);
    await fillTwoRateDraft();
    expect(screen.getByTestId("draft-totals").textContent?.replaceAll("\u00a0", " ")).toBe("Zwischensumme 25,00 € · USt. 4,15 € · Gesamt 29,15 €");
    expect(row(1).textContent?.replaceAll("\u00a0", " ")).toContain("5,00 €");

    const create = screen.getByRole("button", { name: "Rechnung erstellen & PDF generieren" });
    fireEvent.click(create);
    fireEvent.click(create);
    await screen.findByText("2026-00inv-1 · Atelier Nord");
    await waitFor(() => expect(account.createInvoice).toHaveBeenCalledTimes(2));
    const operationIds = calls("create_cloud_invoice").map(([, args]) => (args as { agentOperationId: string }).agentOperationId);
    expect(new Set(operationIds).size).toBe(1);
    expect(account.invoices).toHaveLength(1);
    expect(account.intents.intents.map((intent) => intent.status)).toEqual(["settled"]);
    expect(account.invoices[0].request).toMatchObject({ customerName: "Atelier Nord", payoutId: null, taxRateBp: 1900 });
    expect(account.invoices[0].request).not.toHaveProperty("customerCountryCode");
    await waitFor(() => expect(calls("generate_cloud_invoice_pdf")[0]?.[1]).toEqual({ invoiceId: "inv-1" }));
    expect(screen.queryByLabelText("Kundenname")).toBeNull();
  });

  it("keeps a lost answer pending and sends it again under the same operation", async () => {
    const account = cloudAccount();
    account.createInvoice.mockImplementationOnce(() => {
      throw { message: "Cloud nicht erreichbar: Verbindung abgebrochen" };
    });
    const { calls } = renderPage(account.answers);
    await fillTwoRateDraft();
    fireEvent.click(screen.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }));
    await screen.findByText(/Die Antwort ist nicht angekommen\. Ob die Rechnung angelegt wurde, ist offen\..*\(Cloud nicht erreichbar: Verbindung abgebrochen\)/);
    expect(account.intents.intents[0].status).toBe("pending");
    expect(await screen.findByText(/Ein früherer Versuch über Atelier Nord · 25,00 € · \d\d\.\d\d\.\d{4} ist ungeklärt \(seit 17\.12\.2026, 09:30\)/)).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Erneut senden" }));
    await screen.findByText("2026-00inv-1 · Atelier Nord");
    const [first, second] = calls("create_cloud_invoice").map(([, args]) => (args as { agentOperationId: string }).agentOperationId);
    expect(second).toBe(first);
    expect(account.intents.intents.map((intent) => intent.status)).toEqual(["settled"]);
  });

  it("shows a create still waiting for its answer as being booked, never as unclear with a second booking on offer", async () => {
    const account = cloudAccount();
    let answer: () => void = () => undefined;
    account.createInvoice.mockImplementationOnce(
      (args) => new Promise((resolve) => (answer = () => resolve(account.createInvoice(args)))) as never,
    );
    const { calls } = renderPage(account.answers);
    await fillTwoRateDraft();
    fireEvent.click(screen.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }));
    await screen.findByText("Rechnung wird angelegt …");
    // The page read the open attempts after opening this one: it is listed, and still waited on.
    await waitFor(() => expect(calls("unresolved_write_intent").length).toBeGreaterThan(1));
    await new Promise((settle) => setTimeout(settle, 20));
    expect(screen.queryByText(/ist ungeklärt/)).toBeNull();
    expect(screen.queryByRole("button", { name: "Trotzdem zusätzlich buchen" })).toBeNull();
    expect(screen.queryByText("Ungeklärte Rechnungsanlage")).toBeNull();

    answer();
    await screen.findByText("2026-00inv-1 · Atelier Nord");
    expect(account.invoices).toHaveLength(1);
    expect(screen.queryByText(/ist ungeklärt/)).toBeNull();
  });

  it("shows an agent's invoice whose answer was lost among the open attempts, without holding the form back", async () => {
    const account = cloudAccount();
    account.intents.intents.push({
      id: "op-lost",
      scope: "cloud:org-1",
      kind: "invoice",
      target: "",
      arguments: JSON.stringify({ customer_name: "Bars Müller", issued_on: "2025-03-20", items: [{ description: "Beratung", quantity: 2, unit_price_cents: 5000 }] }),
      status: "pending",
      blocking: 0,
      resultId: null,
      createdAt: "2026-12-17 09:30:00",
      resolvedAt: null,
      origin: "agent",
    });
    renderPage(account.answers);
    expect(await screen.findByText(/^Der Assistent hat eine Rechnung über Bars Müller · 100,00 € · 20\.03\.2025 angelegt \(seit 17\.12\.2026, 09:30\)/)).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Erneut senden" })).toBeNull();
    await fillTwoRateDraft();
    fireEvent.click(screen.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }));
    await screen.findByText("2026-00inv-1 · Atelier Nord");
  });

  it("refuses the intent when the write was refused, and blocks other data while one is open", async () => {
    const account = cloudAccount();
    account.createInvoice.mockImplementationOnce(() => {
      throw { message: "Position 1 braucht eine Beschreibung.", code: "write_refused" };
    });
    renderPage(account.answers);
    await fillTwoRateDraft();
    const create = screen.getByRole("button", { name: "Rechnung erstellen & PDF generieren" });
    fireEvent.click(create);
    await screen.findByText("Position 1 braucht eine Beschreibung.");
    await waitFor(() => expect(account.intents.intents[0].status).toBe("refused"));

    // A pending attempt with other data blocks a new write until it is resolved.
    account.intents.answers.open_write_intent({ id: "earlier", kind: "invoice", target: "", arguments: { customerName: "Andere" } });
    fireEvent.click(await findEnabledButton("Rechnung erstellen & PDF generieren"));
    await screen.findByText(/Eine frühere Rechnungsanlage ist noch ungeklärt und hatte andere Daten\./);
    expect(account.createInvoice).toHaveBeenCalledTimes(1);
    // The attempt never reached the backend: asking finds nothing and leaves it open.
    fireEvent.click(await findEnabledButton("Beim Anbieter nachfragen"));
    await screen.findByText(/^Noch nichts gefunden\./);
    expect(account.intents.intents.find((intent) => intent.id === "earlier")?.status).toBe("pending");
    fireEvent.click(screen.getByRole("button", { name: "Trotzdem zusätzlich buchen" }));
    await screen.findByText(/Du hast danach zusätzlich angelegt\./);
    fireEvent.click(create);
    await screen.findByText("2026-00inv-1 · Atelier Nord");
  });

  it.each([
    ["a blank customer", { customer: " ", description: "Tasse" }, "Der Kundenname darf nicht leer sein."],
    ["a line without description", { customer: "Atelier Nord", description: "" }, "Position 1 braucht eine Beschreibung."],
  ])("checks the draft before anything is opened: %s", async (_name, { customer, description }, message) => {
    const account = cloudAccount();
    const { calls } = renderPage(account.answers);
    fireEvent.click(await findEnabledButton("Neue Rechnung"));
    fireEvent.change(screen.getByLabelText("Kundenname"), { target: { value: customer } });
    fireEvent.change(screen.getByLabelText("Beschreibung 1"), { target: { value: description } });
    const create = screen.getByRole("button", { name: "Rechnung erstellen & PDF generieren" });
    if (customer.trim() === "") {
      expect((create as HTMLButtonElement).disabled).toBe(true);
      return;
    }
    fireEvent.click(create);
    await screen.findByText(message);
    expect(calls("open_write_intent")).toHaveLength(0);
  });
});

describe("the draft", () => {
  it("says before issuing why an invoice above 250 € needs the customer's address", async () => {
    const account = cloudAccount();
    const { calls } = renderPage(account.answers);
    fireEvent.click(await findEnabledButton("Neue Rechnung"));
    fireEvent.change(screen.getByLabelText("Kundenname"), { target: { value: "Atelier Nord" } });
    fireEvent.change(screen.getByLabelText("Beschreibung 1"), { target: { value: "Regal" } });
    const price = screen.getByLabelText("Einzelpreis 1");
    fireEvent.focus(price);
    fireEvent.change(price, { target: { value: "250,92" } });
    fireEvent.blur(price);
    const note = "Rechnungen über 250 € brauchen die vollständige Anschrift des Kunden (§ 14 UStG).";
    expect(screen.getByTestId("draft-totals").textContent?.replaceAll("\u00a0", " ")).toContain("Gesamt 298,59 €");
    expect(screen.getAllByText(note)).toHaveLength(1);
    fireEvent.click(screen.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }));
    expect(await screen.findAllByText(note)).toHaveLength(2);
    expect(calls("open_write_intent")).toHaveLength(0);

    fireEvent.change(screen.getByLabelText("Kundenadresse"), { target: { value: "Lindenstraße 4" } });
    expect(screen.getAllByText(note)).toHaveLength(1); // the refusal stays until the next try
  });

  it("starts every new draft empty, without the last invoice's delivery date", async () => {
    const account = cloudAccount();
    renderPage(account.answers);
    await fillTwoRateDraft();
    fireEvent.change(screen.getByLabelText("Leistungsdatum / -zeitraum von"), { target: { value: "2026-11-30" } });
    fireEvent.click(screen.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }));
    await screen.findByText("2026-00inv-1 · Atelier Nord");
    expect(account.invoices[0].request).toMatchObject({ serviceDateFrom: "2026-11-30" });

    fireEvent.click(await findEnabledButton("Neue Rechnung"));
    expect((screen.getByLabelText("Leistungsdatum / -zeitraum von") as HTMLInputElement).value).toBe("");
    expect((screen.getByLabelText("Kundenname") as HTMLInputElement).value).toBe("");
  });
});

describe("signed out", () => {
  it("says that issuing needs the cloud account, offers the sign-in and asks nothing that would be refused", async () => {
    const { calls } = renderPage({
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false, email: null }),
      get_invoice_settings: () => settings,
      list_invoices_with_payments: () => [],
      check_xrechnung_readiness: () => [],
    });
    await screen.findByText("Rechnungen schreibst du mit deinem Cloud-Konto.");
    expect(screen.getByRole("button", { name: "Zur Anmeldung" })).toBeTruthy();
    expect(screen.queryByText(/Schreibe deine erste Rechnung/)).toBeNull();
    expect(screen.queryByRole("button", { name: "Neue Rechnung" })).toBeNull();
    await screen.findByLabelText("Standard-MwSt. in %");
    for (const command of ["reconcile_write_intents", "unresolved_write_intent", "open_write_intent"] as const) {
      expect(calls(command)).toHaveLength(0);
    }
  });
});

describe("payments", () => {
  async function openPayments(account: ReturnType<typeof cloudAccount>) {
    account.invoices.push({ ...listed("inv-1"), operationId: "op-1", request: {} });
    const page = renderPage(account.answers);
    fireEvent.click(await findEnabledButton("Zahlungen"));
    await screen.findByText(/^Rechnungsbetrag 29,15 € · /);
    return page;
  }

  it("brings the form into view with its first field focused, again at every press of Zahlungen", async () => {
    const scrolled: Element[] = [];
    const scroll = vi.fn(function (this: Element) {
      scrolled.push(this);
    });
    Element.prototype.scrollIntoView = scroll;
    try {
      const account = cloudAccount();
      await openPayments(account);
      const date = screen.getByLabelText("Zahldatum");
      expect(document.activeElement).toBe(date);
      expect(scrolled).toContain(date);
      screen.getByLabelText("Notiz").focus();
      scrolled.length = 0;
      fireEvent.click(screen.getByRole("button", { name: "Zahlungen" }));
      await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText("Zahldatum")));
      expect(scrolled).toContain(screen.getByLabelText("Zahldatum"));
    } finally {
      delete (Element.prototype as { scrollIntoView?: unknown }).scrollIntoView;
    }
  });

  it("refuses an amount of 0 on the page and opens no intent", async () => {
    const account = cloudAccount();
    const { calls } = await openPayments(account);
    fireEvent.change(screen.getByLabelText("Betrag"), { target: { value: "0" } });
    fireEvent.click(screen.getByRole("button", { name: "Zahlung erfassen" }));
    await screen.findByText("Bitte einen Zahlbetrag größer als 0,00 € eingeben.");
    expect(calls("open_write_intent")).toHaveLength(0);
  });

  it("says a lost booking is open, keeps the intent, and settles it once the next load finds the payment", async () => {
    const account = cloudAccount();
    const record = account.answers.record_cloud_invoice_payment!;
    account.answers.record_cloud_invoice_payment = (args) => {
      record(args);
      throw { message: "Cloud nicht erreichbar: Antwort abgebrochen", code: "unconfirmed_write" };
    };
    const { calls } = await openPayments(account);
    fireEvent.change(screen.getByLabelText("Betrag"), { target: { value: "10,00" } });
    fireEvent.click(screen.getByRole("button", { name: "Zahlung erfassen" }));
    await screen.findByText("Die Antwort ist nicht angekommen. Ob die Zahlung gebucht wurde, ist offen. Erneut versuchen ist sicher — es entsteht keine zweite Buchung.");
    const [intent] = account.intents.intents;
    expect(intent).toMatchObject({ kind: "invoice_payment", target: "inv-1" });
    expect(JSON.parse(intent.arguments)).toEqual({ amountCents: 1000, invoiceId: "inv-1", method: "bank_transfer", note: null, paidOn: expect.any(String) });
    // The refresh after the failure asks the back end to reconcile: it finds the booking.
    await waitFor(() => expect(intent.status).toBe("settled"));
    expect(intent.resultId).toBe("pay-1");
    expect(calls("reconcile_write_intents").length).toBeGreaterThan(1);
    expect(account.payments).toHaveLength(1);
  });

  it("releases the intent of a refused booking and books again with a new one", async () => {
    const account = cloudAccount();
    const record = account.answers.record_cloud_invoice_payment!;
    account.answers.record_cloud_invoice_payment = vi
      .fn()
      .mockImplementationOnce(() => {
        throw { message: "Der Zahlbetrag muss größer als null sein.", code: "write_refused" };
      })
      .mockImplementation(record);
    await openPayments(account);
    fireEvent.change(screen.getByLabelText("Betrag"), { target: { value: "10,00" } });
    fireEvent.click(screen.getByRole("button", { name: "Zahlung erfassen" }));
    await screen.findByText("Der Zahlbetrag muss größer als null sein.");
    await waitFor(() => expect(account.intents.intents[0].status).toBe("refused"));
    fireEvent.click(await findEnabledButton("Zahlung erfassen"));
    await screen.findByText(/10,00 € · .* · Überweisung/);
    expect(account.intents.intents.map((intent) => intent.status)).toEqual(["refused", "settled"]);
  });

  it("deletes a payment only once the question is answered yes", async () => {
    const account = cloudAccount();
    account.payments.push({ id: "pay-9", invoiceId: "inv-1", amountCents: 500, paidOn: "2026-12-02", method: "cash", note: "Markt", operationId: "x" });
    let deleted = 0;
    account.answers.delete_cloud_invoice_payment = ({ paymentId, confirm }) => {
      expect({ paymentId, confirm }).toEqual({ paymentId: "pay-9", confirm: true });
      deleted += 1;
      return null;
    };
    await openPayments(account);
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    await screen.findByText("5,00 € · 02.12.2026 · Bar · Markt");
    fireEvent.click(screen.getByRole("button", { name: "Löschen" }));
    expect(confirm.mock.calls[0][0]?.replaceAll("\u00a0", " ")).toBe("Zahlung über 5,00 € wirklich löschen?");
    expect(deleted).toBe(0);
    fireEvent.click(screen.getByRole("button", { name: "Löschen" }));
    await waitFor(() => expect(deleted).toBe(1));
  });
});

describe("local documents and settings", () => {
  const localAnswers = (extra: Answers = {}): Answers => ({
    ...fakeWriteIntents().answers,
    get_cloud_session_status: () => ({ cloudEnabled: false, authenticated: false, email: null }),
    get_invoice_settings: () => settings,
    list_invoices_with_payments: () => [listed(1), listed(2, { pdfPath: "/data/invoices/2.pdf" })],
    check_xrechnung_readiness: ({ invoiceId }) =>
      invoiceId === 1
        ? [
            { field: "buyerReference", message: "Die Käuferreferenz fehlt.", bt: "BT-10", rule: "BR-DE-15" },
            { field: "issuerElectronicAddress", message: "Die elektronische Adresse fehlt.", bt: "BT-34", rule: null },
          ]
        : [],
    ...extra,
  });

  it("makes a missing PDF and opens it in the invoices folder", async () => {
    const { calls } = renderPage(localAnswers({ generate_invoice_pdf: () => "/data/invoices/1.pdf", "plugin:opener|open_path": () => null }), true);
    const first = (await screen.findByText("2026-001 · Atelier Nord")).closest("li")!;
    fireEvent.click(within(first).getByRole("button", { name: "PDF generieren" }));
    await waitFor(() => expect(calls("plugin:opener|open_path")).toHaveLength(1));
    expect(calls("generate_invoice_pdf")[0][1]).toEqual({ invoiceId: 1 });
    expect(calls("plugin:opener|open_path")[0][1]).toEqual({ path: "/data/invoices/1.pdf" });
  });

  it("says so when the folder of a PDF that failed to open does not open either", async () => {
    const refuse = (message: string) => () => Promise.reject({ message });
    renderPage(
      localAnswers({
        generate_invoice_pdf: () => "/data/invoices/1.pdf",
        "plugin:opener|open_path": refuse("Kein Programm für PDF-Dateien gefunden."),
        "plugin:opener|reveal_item_in_dir": refuse("Kein Dateimanager gefunden."),
      }),
      true,
    );
    const first = (await screen.findByText("2026-001 · Atelier Nord")).closest("li")!;
    fireEvent.click(within(first).getByRole("button", { name: "PDF generieren" }));
    fireEvent.click(await within(first).findByRole("button", { name: "Im Ordner anzeigen" }));
    expect(
      await within(first).findByText("Der Ordner ließ sich nicht öffnen (Kein Dateimanager gefunden.). Die Datei liegt unter /data/invoices/1.pdf."),
    ).toBeTruthy();
  });

  it("shows the missing XRechnung details before the export, and writes it and downloads it under the invoice's number when none are missing", async () => {
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    Object.assign(URL, { createObjectURL: () => "blob:x", revokeObjectURL: () => undefined });
    const { calls } = renderPage(
      localAnswers({
        generate_invoice_xrechnung: () => "/data/invoices/2.xrechnung.xml",
        download_kept_file: ({ fileName }) => ({ fileName, bytes: btoa("<Invoice/>") }),
      }),
    );
    const first = (await screen.findByText("2026-001 · Atelier Nord")).closest("li")!;
    const missing = await within(first).findByRole("button", { name: "XRechnung: 2 Angaben fehlen" });
    expect((missing as HTMLButtonElement).disabled).toBe(true);
    expect(within(first).getByText("Die Käuferreferenz fehlt. (BT-10, BR-DE-15)")).toBeTruthy();
    expect(within(first).getByText("Die elektronische Adresse fehlt. (BT-34)")).toBeTruthy();
    const second = screen.getByText("2026-002 · Atelier Nord").closest("li")!;
    fireEvent.click(await within(second).findByRole("button", { name: "XRechnung generieren" }));
    await waitFor(() => expect(saved).toEqual(["2026-002.xml"]));
    expect(calls("generate_invoice_xrechnung")[0][1]).toEqual({ invoiceId: 2 });
    expect(calls("download_kept_file")[0][1]).toEqual({ path: "/data/invoices/2.xrechnung.xml", fileName: "2026-002.xml" });
    await within(second).findByRole("button", { name: "XRechnung herunterladen" });
  });

  it("saves the whole settings with a rate typed in percent, and asks the readiness again", async () => {
    let saved: Record<string, unknown> | null = null;
    const { calls } = renderPage(localAnswers({ save_invoice_settings: ({ settings: given }) => ((saved = given as Record<string, unknown>), null) }));
    const rate = await screen.findByLabelText("Standard-MwSt. in %");
    expect((rate as HTMLInputElement).value).toBe("19");
    fireEvent.change(rate, { target: { value: "7" } });
    fireEvent.change(screen.getByLabelText("Ländercode (z. B. DE)"), { target: { value: "at" } });
    fireEvent.change(screen.getByLabelText("Steuernummer (z. B. 12/345/67890)"), { target: { value: "" } });
    await screen.findByText(/Ohne Steuernummer oder USt-IdNr\. fehlt eine Pflichtangabe/);
    await waitFor(() => expect(calls("check_xrechnung_readiness")).toHaveLength(2));
    fireEvent.click(screen.getByRole("button", { name: "Speichern" }));
    await screen.findByText("Gespeichert.");
    expect(saved).toEqual({ ...settings, defaultTaxRateBp: 700, issuerCountryCode: "AT", issuerTaxNumber: "" });
    await waitFor(() => expect(calls("check_xrechnung_readiness")).toHaveLength(4));
  });
});
