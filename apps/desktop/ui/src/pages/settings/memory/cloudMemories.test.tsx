import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { bumpDomains } from "../../../refresh/domainStore";
import { resetStores } from "../../../testing/resetStores";
import { formatMediumDate } from "../../../texts/formatTime";
import { renderSettings } from "../testing/renderSettings";
import { findEnabledButton } from "../../../testing/enabledButton";

afterEach(() => {
  resetStores();
  vi.useRealTimers();
});

const signedIn = { cloudEnabled: true, authenticated: true, email: "kim@example.test" };
const noLag = { pending: 0, unclear: 0, since: null, lastError: null, parked: 0 };
const cloudMemory = {
  id: "7f3c2a10-0000-4000-8000-000000000001",
  type: "preference",
  content: "Kim mag grünen Tee",
  confidence: 0.5,
  validationStatus: "pending",
  source: "chat",
  createdAt: "2026-03-01T10:00:00Z",
  supersedesId: null,
};
const localMemory = { ...cloudMemory, id: 4 };

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => (resolve = done));
  return { promise, resolve };
}

function renderMemories(answers: Parameters<typeof renderSettings>[0] = {}) {
  return renderSettings(
    {
      get_cloud_session_status: () => signedIn,
      list_cloud_memories: () => [cloudMemory],
      list_memories: () => [localMemory],
      memory_mirror_lag: () => noLag,
      unattributed_data_status: () => ({ total: 0, kinds: [], canBeClaimed: false }),
      ...answers,
    },
    { category: "privacy" },
  );
}

describe("the memory card's mode", () => {
  it("waits for the session, then works on the cloud account with text ids and without history", async () => {
    const status = deferred<typeof signedIn>();
    const { calls } = renderMemories({
      get_cloud_session_status: () => status.promise,
      cloud_confirm_memory: () => ({ id: cloudMemory.id }),
      cloud_correct_memory: () => ({ id: "neu" }),
    });
    await screen.findByText("Erinnerungen werden geladen …");
    expect(calls("list_memories")).toHaveLength(0);
    expect(calls("list_cloud_memories")).toHaveLength(0);
    status.resolve(signedIn);

    await screen.findByText("Kim mag grünen Tee");
    expect(screen.getByText("Cloud-Modus aktiv")).toBeTruthy();
    expect(screen.getByText("Auf diesem Gerät und in Ihrem Cloud-Konto.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Verlauf" })).toBeNull();
    expect(calls("list_memories")).toHaveLength(0);

    fireEvent.click(screen.getByRole("button", { name: "Bestätigen" }));
    await waitFor(() => {
      expect(calls("list_cloud_memories")).toHaveLength(2);
      expect(calls("memory_mirror_lag")).toHaveLength(2);
    });
    expect(calls("cloud_confirm_memory")[0][1]).toEqual({ memoryId: cloudMemory.id });

    fireEvent.click(screen.getByRole("button", { name: "Ersetzen" }));
    fireEvent.change(screen.getByRole("textbox"), { target: { value: " Kim mag Kaffee " } });
    fireEvent.click(screen.getAllByRole("button", { name: "Ersetzen" })[1]);
    await waitFor(() => expect(calls("cloud_correct_memory")).toHaveLength(1));
    expect(calls("cloud_correct_memory")[0][1]).toEqual({ supersedesId: cloudMemory.id, content: "Kim mag Kaffee" });
  });

  it.each([
    ["signed in with cloud off", () => ({ ...signedIn, cloudEnabled: false })],
    ["not signed in", () => ({ cloudEnabled: true, authenticated: false, email: null })],
    ["a failed session read", () => Promise.reject({ message: "Schlüsselbund gesperrt" })],
  ])("stays on this device's store when %s", async (_case, status) => {
    const { calls } = renderMemories({ get_cloud_session_status: status });
    await screen.findByText("Kim mag grünen Tee");
    expect(screen.getByText("Nur auf diesem Gerät.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Verlauf" })).toBeTruthy();
    expect(screen.queryByText("Cloud-Modus aktiv")).toBeNull();
    expect(screen.queryByRole("button", { name: "Aus der Cloud übernehmen" })).toBeNull();
    expect(calls("list_cloud_memories")).toHaveLength(0);
  });
});

const unclearDetail =
  "Die Anfrage wurde nicht beantwortet. Mirevast fragt beim nächsten Öffnen dieser Seite nach und übernimmt das Ergebnis; bis dahin kann die Angabe hier noch vorhanden sein.";
const pendingDetail =
  "Antworten im Chat kommen aus der Kopie auf diesem Gerät und können deshalb veraltet sein oder eine gelöschte Angabe noch enthalten. Mirevast versucht es weiter";

describe("the mirror notes", () => {
  it.each([
    [{ unclear: 1 }, `Bei einer Löschung ist unklar, ob sie in der Cloud ausgeführt wurde. ${unclearDetail}`],
    [{ unclear: 3 }, `Bei 3 Löschungen ist unklar, ob sie in der Cloud ausgeführt wurden. ${unclearDetail}`],
    [{ pending: 1 }, `Eine Änderung ist gespeichert und auf diesem Gerät noch nicht übernommen. ${pendingDetail}.`],
    [
      { pending: 2, since: "2026-03-01 10:00:00.250" },
      `2 Änderungen sind gespeichert und auf diesem Gerät noch nicht übernommen. ${pendingDetail} (offen seit ${formatMediumDate("2026-03-01T10:00:00Z", "de", true)}).`,
    ],
  ])("%j reads as its note", async (lag, note) => {
    renderMemories({ memory_mirror_lag: () => ({ ...noLag, ...lag }) });
    expect((await screen.findByRole("status")).textContent).toBe(note);
  });

  it("hides the notes while the lag cannot be read and shows them again once a retry answers", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const oneChange = { ...noLag, pending: 1 };
    const lag = vi
      .fn()
      .mockResolvedValueOnce(oneChange)
      .mockRejectedValueOnce({ message: "Datenbank gesperrt" })
      .mockResolvedValue(oneChange);
    renderMemories({ memory_mirror_lag: lag });
    await screen.findByText(/^Eine Änderung ist gespeichert/);
    act(() => bumpDomains("memory"));
    await waitFor(() => expect(screen.queryByRole("status")).toBeNull());
    expect(screen.queryByText(/Datenbank gesperrt/)).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(2000));
    await screen.findByText(/^Eine Änderung ist gespeichert/);
    expect(lag).toHaveBeenCalledTimes(3);
  });
});

describe("bringing the cloud's memories over", () => {
  const report = { found: 4, added: 1, updated: 2, unchanged: 1, removed: 0 };

  it.each([
    [0, "4 in der Cloud · 1 neu übernommen · 2 aktualisiert · 1 unverändert"],
    [3, "4 in der Cloud · 1 neu übernommen · 2 aktualisiert · 1 unverändert · 3 nur auf diesem Gerät"],
  ])("with %i only on this device: says so while running, reloads the list and the lag, and sums up", async (localOnly, line) => {
    const answer = deferred<typeof report & { localOnly: number }>();
    const { calls } = renderMemories({ import_cloud_memories: () => answer.promise });
    fireEvent.click(await findEnabledButton("Aus der Cloud übernehmen"));
    expect(screen.getByRole("button", { name: "Wird übernommen …" })).toHaveProperty("disabled", true);
    answer.resolve({ ...report, localOnly });
    expect((await screen.findByText(/in der Cloud ·/)).textContent).toBe(line);
    // The report shows before the button is freed and the reloads are asked for.
    await findEnabledButton("Aus der Cloud übernehmen");
    await waitFor(() => {
      expect(calls("list_cloud_memories")).toHaveLength(2);
      expect(calls("memory_mirror_lag")).toHaveLength(2);
    });
  });

  it("shows a failed import above the list and reloads nothing", async () => {
    const { calls } = renderMemories({ import_cloud_memories: () => Promise.reject({ message: "Bitte melde dich erneut an." }) });
    fireEvent.click(await findEnabledButton("Aus der Cloud übernehmen"));
    await screen.findByText("Bitte melde dich erneut an.");
    expect(screen.getByText("Kim mag grünen Tee")).toBeTruthy();
    expect(calls("list_cloud_memories")).toHaveLength(1);
  });
});
