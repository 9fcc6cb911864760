import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import { findEnabledButton } from "../../../testing/enabledButton";

afterEach(resetStores);

const memory = (id: number, content: string, validationStatus: string, supersedesId: number | null = null) => ({
  id,
  content,
  createdAt: "2026-03-01 10:00:00",
  source: "chat",
  validationStatus,
  supersedesId,
});

function renderPrivacy(answers: Parameters<typeof renderSettings>[0] = {}) {
  return renderSettings(
    {
      list_memories: () => [memory(2, "Neu: Kunde heißt Kim", "pending", 1), memory(1, "x".repeat(91), "confirmed")],
      unattributed_data_status: () => ({ total: 0, kinds: [], canBeClaimed: false }),
      ...answers,
    },
    { category: "privacy" },
  );
}

describe("the memory card", () => {
  it("marks the replaced memory, confirms a pending one and reloads the list", async () => {
    const { calls } = renderPrivacy({ confirm_memory: ({ id }) => memory(Number(id), "", "confirmed") });
    await screen.findByText("Neu: Kunde heißt Kim");
    expect(screen.getByText("Ersetzt")).toBeTruthy();
    expect(screen.getByText("Ausstehend")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Bestätigen" }));
    await waitFor(() => expect(calls("list_memories")).toHaveLength(2));
    expect(calls("confirm_memory")[0][1]).toEqual({ id: 2 });
  });

  it("quotes the content cut to 90 characters before deleting, and deletes only when confirmed", async () => {
    const { calls } = renderPrivacy({ delete_memory: () => null });
    const ask = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    await screen.findByText("x".repeat(91));
    const remove = () => fireEvent.click(screen.getAllByRole("button", { name: "Löschen" })[1]);
    remove();
    expect(ask.mock.calls[0][0]).toContain(`„${"x".repeat(90)}…“`);
    expect(calls("delete_memory")).toHaveLength(0);
    remove();
    await waitFor(() => expect(calls("delete_memory")).toEqual([["delete_memory", { id: 1 }]]));
  });

  it("sends an edit trimmed and keeps the list when an action fails", async () => {
    const { calls } = renderPrivacy({ edit_memory_content: () => Promise.reject({ message: "Gesperrt" }) });
    fireEvent.click((await screen.findAllByRole("button", { name: "Bearbeiten" }))[0]);
    fireEvent.change(screen.getByRole("textbox"), { target: { value: "  Kunde heißt Kai " } });
    fireEvent.click(screen.getByRole("button", { name: "Speichern" }));
    await screen.findByText("Gesperrt");
    expect(calls("edit_memory_content")[0][1]).toEqual({ id: 2, content: "Kunde heißt Kai" });
    expect(screen.getByText("Neu: Kunde heißt Kim")).toBeTruthy();
  });

  it("says why the list could not be loaded and tries again on request", async () => {
    const list = vi.fn().mockRejectedValueOnce({ message: "Datenbank gesperrt" }).mockResolvedValue([]);
    renderPrivacy({ list_memories: list });
    await screen.findByText(/Grund: Datenbank gesperrt/);
    fireEvent.click(screen.getByRole("button", { name: "Erneut versuchen" }));
    await screen.findByText("Noch nichts gespeichert.");
  });
});

describe("deleting the account", () => {
  it("takes the word in any case with blanks and keeps business records unless switched", async () => {
    const { calls } = renderPrivacy({
      delete_local_account: () => ({ complete: true, keptBusinessRecords: true, filesOutstanding: [], remaining: [] }),
    });
    fireEvent.click(await findEnabledButton("Konto löschen…"));
    const confirm = screen.getByRole("button", { name: "Endgültig löschen" });
    fireEvent.change(screen.getByRole("textbox", { name: /Zum Bestätigen/ }), { target: { value: "löschen " } });
    expect(confirm).toHaveProperty("disabled", false);
    fireEvent.click(confirm);
    await screen.findByText("Konto gelöscht");
    expect(calls("delete_local_account")[0][1]).toEqual({ confirm: true, keepBusinessRecords: true });
  });

  it("says, signed in, that the account's cloud records are not in a complete export", async () => {
    const report = { path: "/tmp/export.json", complete: true, documentsExported: 0, missing: [], originals: [] };
    const cloudNote = /sind nicht in diesem Export/;
    renderPrivacy({ export_all_data: () => report, get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "a@b.test" }) });
    fireEvent.click(await findEnabledButton("Export erstellen"));
    await screen.findByText(/^Vollständig/);
    expect(screen.getByText(cloudNote)).toBeTruthy();
  });
});

describe("the export in a browser", () => {
  it("hands over the document and then every original, one after the other, and says where it stopped", async () => {
    const originals = ["/d/exports/e-dokument-a", "/d/exports/e-dokument-b"];
    const report = { path: "/d/exports/e.json", complete: true, documentsExported: 2, missing: [], originals };
    let refuseB = true;
    const { calls } = renderPrivacy({
      export_all_data: () => report,
      download_kept_file: ({ path, fileName }) =>
        refuseB && path === originals[1] ? Promise.reject({ message: "Die Datei konnte nicht gelesen werden." }) : { fileName, bytes: btoa(String(path)) },
    });
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    Object.assign(URL, { createObjectURL: () => "blob:x", revokeObjectURL: () => undefined });
    fireEvent.click(await findEnabledButton("Export erstellen"));
    fireEvent.click(await findEnabledButton("Export herunterladen (3 Dateien)"));
    await screen.findByText("Nach 2 von 3 Dateien abgebrochen: Die Datei konnte nicht gelesen werden.");
    refuseB = false;
    fireEvent.click(await findEnabledButton("Export herunterladen (3 Dateien)"));
    await screen.findByText(/^Die JSON-Datei und 2 Dokument-Originale sind an deinen Browser übergeben/);
    expect(saved).toEqual(["e.json", "e-dokument-a", "e.json", "e-dokument-a", "e-dokument-b"]);
    expect(calls("download_kept_file").map(([, args]) => args)).toContainEqual({ path: originals[1], fileName: "e-dokument-b" });
  });
});

describe("the backup card", () => {
  it("refuses a short password before anything runs, and in a browser downloads the backup under its dated name", async () => {
    const { calls } = renderSettings({ create_backup: ({ fileName }) => ({ fileName, bytes: btoa("MRVS") }) }, { category: "data" });
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    Object.assign(URL, { createObjectURL: () => "blob:x", revokeObjectURL: () => undefined });
    const password = await screen.findByLabelText("Backup-Passwort (mind. 8 Zeichen)");
    const save = screen.getByRole("button", { name: "Backup herunterladen" });
    fireEvent.change(password, { target: { value: "1234567" } });
    fireEvent.click(save);
    await screen.findByText("Das Backup-Passwort muss mindestens 8 Zeichen haben.");
    expect(calls("create_backup")).toHaveLength(0);
    fireEvent.change(password, { target: { value: "12345678" } });
    fireEvent.click(save);
    await waitFor(() => expect(saved).toHaveLength(1));
    expect(saved[0]).toMatch(/^mirevast-backup-\d{4}-\d{2}-\d{2}\.mrvs$/);
    expect(calls("create_backup")[0][1]).toEqual({ passphrase: "12345678", download: true, fileName: saved[0] });
    await screen.findByText(`Backup heruntergeladen: ${saved[0]}`);
    expect(password).toHaveProperty("value", "");
  });
});
