import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { InvokeName } from "../../client/transport";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { BankingPage } from "./BankingPage";
import { importProgressEvent } from "./useImportProgress";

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

const signedOut = { get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false, email: null }) };
const signedIn = { get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "kim@example.test" }) };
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
    const button = await screen.findByRole("button", { name: "Kontoauszug importieren" });
    await waitFor(() => expect((button as HTMLButtonElement).disabled).toBe(false));
    expect(screen.queryByText("Importierte Kontoauszüge")).toBeNull();

    fireEvent.click(button);
    await screen.findByRole("button", { name: "Importiere…" });
    expect(calls("plugin:dialog|open")[0][1]).toEqual({
      options: { multiple: false, filters: [{ name: "Kontoauszug", extensions: ["csv", "xlsx"] }] },
    });
    expect(calls("import_bank_statement")[0][1]).toEqual({ sourcePath: "/home/kim/Auszüge/s.csv" });
    act(() => {
      bridge.emit(importProgressEvent, { file: "s.csv", phase: "saving", done: 2048, total: 20000 });
      bridge.emit(importProgressEvent, { file: "other.csv", phase: "saving", done: 1, total: 1 });
    });
    expect(bare(screen.getByRole("button", { name: /^Importiere/ }).textContent)).toBe("Importiere… 2.048 / 20.000");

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
    expect(screen.getByRole("button", { name: "Kontoauszug importieren" })).toBeTruthy();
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
    fireEvent.click(screen.getByRole("button", { name: "Kontoauszug importieren" }));
    expect((await screen.findByTestId("banking-result")).textContent).toBe(
      "april.xlsx: 3 neue Buchungen übernommen, 1 bereits vorhanden (5 Zeilen in der Datei). " +
        "1 Buchung konnte nicht eindeutig zugeordnet werden und wurde nicht übernommen.",
    );
    expect(calls("import_bank_statement_cloud")[0][1]).toEqual({ sourcePath: "C:\\Users\\kim\\april.xlsx" });
    expect(calls("import_bank_statement")).toHaveLength(0);
    expect(screen.queryByText("Importierte Kontoauszüge")).toBeNull();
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
    const button = await screen.findByRole("button", { name: "Kontoauszug importieren" });
    await waitFor(() => expect((button as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(button);
    await waitFor(() => expect(calls("plugin:dialog|open")).toHaveLength(1));
    expect(calls("import_bank_statement")).toHaveLength(0);

    chosen = "/home/kim/inf.csv";
    fireEvent.click(button);
    expect((await screen.findByRole("alert")).textContent).toBe('Zeile 2: Betrag "inf" konnte nicht gelesen werden.');
    expect(screen.queryByTestId("banking-result")).toBeNull();
    expect(screen.getByRole("button", { name: "Kontoauszug importieren" })).toBeTruthy();
  });
});
