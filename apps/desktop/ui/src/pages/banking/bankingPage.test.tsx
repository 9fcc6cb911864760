import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useSessionStore } from "../../client/sessionStore";
import type { InvokeName } from "../../client/transport";
import { installFakeTransport } from "../../testing/fakeTransport";
import { pagedAnswer } from "../../testing/pagedAnswer";
import { resetStores } from "../../testing/resetStores";
import { bumpDomains } from "../../refresh/domainStore";
import { BankingPage } from "./BankingPage";
import { importProgressEvent } from "./useImportProgress";
import { findEnabledButton } from "../../testing/enabledButton";

afterEach(() => {
  resetStores();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

const stored = {
  id: 7,
  organizationId: 1,
  originalFilename: "s.csv",
  storagePath: "/data/sources/abc",
  format: "csv",
  importedAt: "2026-12-17 09:30:00",
  rowCount: 4,
  sourceId: "abc",
};

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((done, failed) => {
    resolve = done;
    reject = failed;
  });
  return { promise, resolve, reject };
}

function renderPage(answers: Answers) {
  const bridge = installFakeTransport(answers);
  render(
    <MemoryRouter>
      <BankingPage />
    </MemoryRouter>,
  );
  return { bridge, calls: (name: string) => bridge.invoke.mock.calls.filter(([called]) => called === name) };
}

const noSummary = { incomeCents: 0, expensesCents: 0, netCashflowCents: 0, marginPct: null, complete: false };
const noReadiness = { score: null, factors: [] };
const localMonth: Answers = {
  list_bank_transactions_in_range: pagedAnswer([]),
  list_transaction_categories: () => [],
  cashflow_summary: () => noSummary,
  scale_readiness: () => noReadiness,
};
const cloudMonth: Answers = {
  list_cloud_bank_transactions_in_range: () => null,
  list_cloud_transaction_categories: () => null,
  cloud_cashflow_summary: () => null,
  cloud_scale_readiness: () => null,
};
const signedOut = {
  ...localMonth,
  get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false, email: null }),
};
const signedIn = {
  ...cloudMonth,
  get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "kim@example.test" }),
};
const importButton = async () => (await screen.findAllByRole("button", { name: "Kontoauszug importieren" }))[0];
const bare = (text: string | null | undefined) => (text ?? "").replaceAll("\u00a0", " ");

describe("importing a statement", () => {
  it("counts the running import, reports what landed and shows the month of the newest booking", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: new Date(2026, 11, 18, 12) });
    const answer = deferred<unknown>();
    let list: unknown[] = [];
    const { bridge, calls } = renderPage({
      ...signedOut,
      list_bank_imports: () => list,
      "plugin:dialog|open": () => "/home/kim/Auszüge/s.csv",
      import_bank_statement: () => answer.promise,
    });
    expect(screen.getByTestId("banking-month").textContent).toBe("Dezember 2026");
    expect((screen.getByRole("button", { name: "Nächster Monat" }) as HTMLButtonElement).disabled).toBe(true);
    const button = await importButton();
    await waitFor(() => expect((button as HTMLButtonElement).disabled).toBe(false));
    expect(screen.queryByText("Importierte Kontoauszüge")).toBeNull();

    fireEvent.click(button);
    await screen.findAllByRole("button", { name: "Importiere…" });
    expect(calls("plugin:dialog|open")[0][1]).toEqual({
      options: { multiple: false, filters: [{ name: "Kontoauszug", extensions: ["csv", "xlsx"] }] },
    });
    expect(calls("import_bank_statement")[0][1]).toEqual({ sourcePath: "/home/kim/Auszüge/s.csv" });
    act(() => {
      bridge.emit(importProgressEvent, { file: "s.csv", phase: "saving", done: 2048, total: 20000 });
      bridge.emit(importProgressEvent, { file: "other.csv", phase: "saving", done: 1, total: 1 });
    });
    expect(bare(screen.getAllByRole("button", { name: /^Importiere/ })[0].textContent)).toBe("Importiere… 2.048 / 20.000");

    list = [stored];
    await act(async () =>
      answer.resolve({ ...stored, parsedCount: 4, insertedCount: 4, duplicateCount: 0, latestOccurredOn: "2024-03-05" }),
    );
    expect(screen.getByTestId("banking-result").textContent).toBe("s.csv: 4 neue Buchungen übernommen, 0 bereits vorhanden (4 Zeilen in der Datei).");
    expect(screen.getByTestId("banking-month").textContent).toBe("März 2024");
    expect((screen.getByRole("button", { name: "Nächster Monat" }) as HTMLButtonElement).disabled).toBe(false);
    await screen.findByText("Importierte Kontoauszüge");
    const month = screen.getByText("Dezember 2026").closest("details")!;
    expect(month.open).toBe(true);
    expect(bare(within(month).getByText(/Auszug/).textContent)).toBe("1 Auszug · 4 Zeilen");
    expect(within(month).getByText("17.12.2026, 09:30")).toBeTruthy();
    expect(within(month).getByText("CSV · 4 gelesen · 4 übernommen · 0 Duplikate")).toBeTruthy();
    expect(screen.getAllByRole("button", { name: "Kontoauszug importieren" })).toHaveLength(2);
  });

  it("shows an import it did not start (a page before a reload) as running, and its result when it ends", async () => {
    let running = [{ file: "gross.csv", phase: "saving", done: 2000, total: 20000 }];
    let list: unknown[] = [];
    const { bridge } = renderPage({
      ...signedOut,
      list_bank_imports: () => list,
      list_running_bank_imports: () => running,
    });
    const busy = async () => bare((await screen.findAllByRole("button", { name: /^Importiere/ }))[0].textContent);
    expect(await busy()).toBe("Importiere… 2.000 / 20.000");
    expect((screen.getAllByRole("button", { name: /^Importiere/ })[0] as HTMLButtonElement).disabled).toBe(true);
    act(() => bridge.emit(importProgressEvent, { file: "gross.csv", phase: "saving", done: 12000, total: 20000 }));
    await waitFor(async () => expect(await busy()).toBe("Importiere… 12.000 / 20.000"));

    // The back end announces the end; the page reads the banking again.
    running = [];
    list = [{ ...stored, originalFilename: "gross.csv", rowCount: 20000 }];
    act(() => bumpDomains("banking"));
    await waitFor(async () => expect((await importButton()).hasAttribute("disabled")).toBe(false));
    await screen.findByText("Importierte Kontoauszüge");
    expect(bare(screen.getByText(/Auszug ·/).textContent)).toBe("1 Auszug · 20000 Zeilen");
  });

  it("imports into the cloud account and names the bookings left for a decision", async () => {
    const { calls } = renderPage({
      ...signedIn,
      list_cloud_bank_imports: () => null,
      "plugin:dialog|open": () => "C:\\Users\\kim\\april.xlsx",
      import_bank_statement_cloud: () => ({
        importId: "i1",
        alreadyImported: false,
        rowCount: 5,
        inserted: 3,
        duplicatesSkipped: 1,
        provenDuplicates: 1,
        inferredDuplicates: 0,
        needsDecision: 1,
        accountStated: true,
        latestOccurredOn: null,
      }),
    });
    await screen.findByText("Cloud-Modus aktiv");
    fireEvent.click(await importButton());
    expect((await screen.findByTestId("banking-result")).textContent).toBe(
      "april.xlsx: 3 neue Buchungen übernommen, 1 bereits vorhanden (5 Zeilen in der Datei). " +
        "1 Buchung konnte nicht eindeutig zugeordnet werden und wurde nicht übernommen.",
    );
    expect(calls("import_bank_statement_cloud")[0][1]).toEqual({ sourcePath: "C:\\Users\\kim\\april.xlsx" });
    expect(calls("import_bank_statement")).toHaveLength(0);
    expect(screen.queryByText("Importierte Kontoauszüge")).toBeNull();
  });

  it("lists a hosted import cut off before its last page as unfinished", async () => {
    const hosted = { id: "i1", originalFilename: "lang.csv", storagePath: "/data/sources/x", format: "csv", importedAt: "2026-12-17T09:30:00Z", rowCount: 2000 };
    renderPage({
      ...signedIn,
      list_cloud_bank_imports: () => [
        { ...hosted, incomplete: true },
        { ...hosted, id: "i2", originalFilename: "kurz.csv", rowCount: 4, incomplete: false },
      ],
    });
    const cut = (await screen.findByText("lang.csv")).closest("summary")!;
    expect(bare(cut.textContent)).toBe("lang.csv2000 Zeilen · unvollständig — bitte erneut importieren");
    expect(bare(screen.getByText("kurz.csv").closest("summary")!.textContent)).toBe("kurz.csv4 Zeilen");
  });

  it("shows why a file was refused instead of a result, and does nothing for a cancelled dialog", async () => {
    let chosen: string | null = null;
    const { calls } = renderPage({
      ...signedOut,
      list_bank_imports: () => [],
      "plugin:dialog|open": () => chosen,
      import_bank_statement: () => {
        throw { message: 'Zeile 2: Betrag "inf" konnte nicht gelesen werden.' };
      },
    });
    const button = await importButton();
    await waitFor(() => expect((button as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(button);
    await waitFor(() => expect(calls("plugin:dialog|open")).toHaveLength(1));
    expect(calls("import_bank_statement")).toHaveLength(0);

    chosen = "/home/kim/inf.csv";
    fireEvent.click(button);
    expect((await screen.findByRole("alert")).textContent).toBe('Zeile 2: Betrag "inf" konnte nicht gelesen werden.');
    expect(screen.queryByTestId("banking-result")).toBeNull();
    expect(screen.getAllByRole("button", { name: "Kontoauszug importieren" })).toHaveLength(2);
  });

  it("signed out in the shipped build, asks for the sign-in instead of choosing a file", async () => {
    useSessionStore.setState({ runtimeMode: "production_cloud" });
    const { calls } = renderPage({ ...signedOut, list_bank_imports: () => [], "plugin:dialog|open": () => "/home/kim/s.csv" });
    const button = await importButton();
    await waitFor(() => expect((button as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(button);
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("Bitte melde dich an, um Kontoauszüge zu importieren: Bankdaten liegen in deinem Cloud-Konto.");
    expect(within(alert).getByRole("button", { name: "Anmelden" })).toBeTruthy();
    expect(calls("plugin:dialog|open")).toHaveLength(0);
    expect(calls("import_bank_statement")).toHaveLength(0);
  });

  it("offers the sign-in beside the back end's refusal of a local write", async () => {
    renderPage({
      ...signedOut,
      list_bank_imports: () => [],
      "plugin:dialog|open": () => "/home/kim/s.csv",
      import_bank_statement: () => {
        throw { message: "CLOUD_REQUIRED: Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu schreiben." };
      },
    });
    const button = await importButton();
    await waitFor(() => expect((button as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(button);
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu schreiben.");
    expect(within(alert).getByRole("button", { name: "Anmelden" })).toBeTruthy();
  });
});

const categories = [
  { id: 1, organizationId: 1, name: "Büro", isSystemDefault: 1 },
  { id: 2, organizationId: 1, name: "Software", isSystemDefault: 1 },
  { id: 3, organizationId: 1, name: "Revenue", isSystemDefault: 1 },
];
const booking = (id: number, occurredOn: string, description: string, amountCents: number, direction: string, categoryId: number | null, categoryConfidencePct: number | null) => ({
  id,
  organizationId: 1,
  bankImportId: 1,
  occurredOn,
  description,
  amountCents,
  currency: "EUR",
  direction,
  categoryId,
  categoryConfidencePct,
  createdAt: "2024-03-31 10:00:00",
});

describe("the month view", () => {
  it("shows the month's figures and bookings by category, and saves a new category at once", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: new Date(2024, 2, 20, 12) });
    const { calls } = renderPage({
      ...signedOut,
      list_bank_imports: () => [],
      list_transaction_categories: () => categories,
      list_bank_transactions_in_range: pagedAnswer([
        booking(1, "2024-03-01", "Kunde", 10000, "income", 3, 65),
        booking(2, "2024-03-31", "Adobe", 7500, "expense", 2, 65),
        booking(3, "2024-03-02", "Papier", 500, "expense", null, null),
      ]),
      cashflow_summary: () => ({ incomeCents: 10000, expensesCents: 8000, netCashflowCents: 2000, marginPct: 20, complete: true }),
      scale_readiness: () => ({ score: 90, factors: [{ name: "margin", score: 80, weight: 0.25 }] }),
      set_transaction_category: () => null,
    });
    expect(bare((await screen.findByText("Netto-Cashflow")).parentElement!.textContent)).toBe("Netto-Cashflow20,00 €20,0% Marge");
    expect(calls("list_bank_transactions_in_range")[0][1]).toEqual({ from: "2024-03-01", to: "2024-03-31", offset: 0, limit: 100 });
    expect(screen.getByText("Positiver Netto-Cashflow von 20,00 € im gewählten Monat bei 20,0% Marge.")).toBeTruthy();
    expect(screen.queryByText("Unvollständige Cashflow-Daten")).toBeNull();

    // Groups by the absolute total: Revenue (shown in German), Software, then the bookings without a category.
    const heads = screen.getAllByRole("button", { expanded: false }).map((head) => bare(head.textContent));
    expect(heads.filter((text) => /Buchung/.test(text))).toEqual([
      "Einnahmen1 Buchung · +100,00 €",
      "Software1 Buchung · −75,00 €",
      "Unkategorisiert1 Buchung · −5,00 €",
    ]);
    expect(bare(screen.getByRole("button", { name: /März 2024/ }).textContent)).toBe("März 20243 Buchungen · +100,00 € · −80,00 € · +20,00 €");

    fireEvent.click(screen.getByRole("button", { name: /^Software/ }));
    const choice = screen.getByRole("combobox", { name: "Kategorie für „Adobe“" }) as HTMLSelectElement;
    expect([...choice.options].map((option) => option.textContent)).toEqual(["Software", "Büro", "Einnahmen"]);
    expect(screen.getByText("65% sicher")).toBeTruthy();
    fireEvent.change(choice, { target: { value: "1" } });
    await waitFor(() => expect(calls("set_transaction_category")[0][1]).toEqual({ transactionId: 2, categoryId: 1 }));
    // The change marks banking as changed, which loads the month again.
    await waitFor(() => expect(calls("list_bank_transactions_in_range").length).toBeGreaterThan(1));
  });

  it("sends both ids as texts in the cloud, and names a category that could not be saved", async () => {
    renderPage({
      ...signedIn,
      list_cloud_bank_imports: () => [],
      list_cloud_transaction_categories: () => [{ id: "c1", name: "Büro", isSystemDefault: true }, { id: "c2", name: "Software", isSystemDefault: true }],
      list_cloud_bank_transactions_in_range: pagedAnswer([{ ...booking(0, "2024-03-31", "Adobe", 7500, "expense", null, null), id: "t1", categoryId: "c2", categoryConfidencePct: 100 }]),
      cloud_cashflow_summary: () => ({ incomeCents: 0, expensesCents: 7500, netCashflowCents: -7500, marginPct: null, complete: false }),
      cloud_scale_readiness: () => noReadiness,
      set_cloud_transaction_category: (args) => {
        throw { message: `Unerwartete Antwort vom Cloud-Dienst: ${JSON.stringify(args)}` };
      },
    });
    fireEvent.click(await findEnabledButton(/^Software/));
    expect(screen.queryByText(/sicher/)).toBeNull();
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "c1" } });
    expect((await screen.findByRole("alert")).textContent).toBe(
      'Kategorie konnte nicht gespeichert werden: Unerwartete Antwort vom Cloud-Dienst: {"transactionId":"t1","categoryId":"c1"}',
    );
    expect(screen.getByText("Marge nicht berechenbar")).toBeTruthy();
    expect(screen.getByText("Unvollständige Daten")).toBeTruthy();
  });

  it("reads the month a page of 100 at a time, its header counting and summing the whole month", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: new Date(2024, 2, 20, 12) });
    const { calls } = renderPage({
      ...signedOut,
      list_bank_imports: () => [],
      list_transaction_categories: () => categories,
      list_bank_transactions_in_range: pagedAnswer(Array.from({ length: 250 }, (_, i) => booking(i + 1, "2024-03-05", `Posten ${i}`, 100, "expense", 1, 100))),
      cashflow_summary: () => ({ incomeCents: 0, expensesCents: 25000, netCashflowCents: -25000, marginPct: null, complete: true }),
    });
    await screen.findByText("1–100 von 250");
    expect(bare(screen.getByRole("button", { name: /März 2024/ }).textContent)).toBe("März 2024250 Buchungen · +0,00 € · −250,00 € · −250,00 €");
    fireEvent.click(await findEnabledButton(/^Büro/));
    expect(screen.getAllByRole("combobox")).toHaveLength(100);
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    await screen.findByText("101–200 von 250");
    expect(calls("list_bank_transactions_in_range").at(-1)![1]).toEqual({ from: "2024-03-01", to: "2024-03-31", offset: 100, limit: 100 });
    expect(screen.getByRole("combobox", { name: "Kategorie für „Posten 100“" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    await screen.findByText("201–250 von 250");
    expect(screen.getAllByRole("combobox")).toHaveLength(50);

    // Another month starts at its first page.
    fireEvent.click(screen.getByRole("button", { name: "Vorheriger Monat" }));
    await waitFor(() => expect(calls("list_bank_transactions_in_range").at(-1)![1]).toEqual({ from: "2024-02-01", to: "2024-02-29", offset: 0, limit: 100 }));
  });

  it("says so when there are no bookings, and offers to load again after a failure", async () => {
    let fail = true;
    renderPage({
      ...signedOut,
      list_bank_imports: () => [],
      list_bank_transactions_in_range: (args) => {
        if (fail) throw { message: "Datenbankfehler. Bitte versuche es erneut." };
        return pagedAnswer([])(args);
      },
    });
    expect(await screen.findByText("Buchungen konnten nicht geladen werden: Datenbankfehler. Bitte versuche es erneut.")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Erneut laden" }));
    expect(await screen.findByText("Noch keine Transaktionen. Importiere einen Kontoauszug (CSV oder XLSX).")).toBeTruthy();
    expect(screen.getByText("noch kein Kontoauszug importiert")).toBeTruthy();
    expect(screen.getByText("Unvollständige Cashflow-Daten")).toBeTruthy();
  });
});
