import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderSettings } from "../testing/renderSettings";
import type { AppAccessEntry } from "./programsApi";

function entry(overrides: Partial<AppAccessEntry>): AppAccessEntry {
  return {
    appKey: "vscode",
    displayName: "Visual Studio Code",
    kind: "desktop_app",
    executablePath: "/usr/bin/code",
    launchTarget: null,
    status: "not_asked",
    capabilities: [],
    decidedAt: null,
    lastUsedAt: null,
    installed: true,
    supportedCapabilities: ["launch", "type_text", "focus"],
    ...overrides,
  };
}

const custom = entry({
  appKey: "custom.tool",
  displayName: "Werkzeug",
  kind: "custom",
  executablePath: "/opt/tool",
  status: "allowed",
  capabilities: ["launch"],
});

function programAnswers(list: AppAccessEntry[]) {
  return {
    app_control_list: () => list,
    app_control_audit: () => [
      { id: 1, action: "app_control_decide", detailsJson: '{"app":"vscode","status":"allowed"}', riskLevel: "medium", result: "success", createdAt: "2026-01-02 03:04:05" },
    ],
  };
}

afterEach(() => vi.restoreAllMocks());

describe("the program access category", () => {
  it("releases a program for starting, then switches single rights and gives full access", async () => {
    const allowed = entry({ status: "allowed", capabilities: ["launch"] });
    const { calls } = renderSettings(
      { ...programAnswers([entry({})]), app_control_decide: () => [allowed] },
      { category: "programs" },
    );
    const row = await screen.findByRole("listitem", { name: "Visual Studio Code" });
    expect(within(row).getByText("Noch nicht entschieden")).toBeTruthy();
    fireEvent.click(within(row).getByRole("button", { name: "Freigeben" }));
    await waitFor(() => expect(within(row).getByText("Freigegeben")).toBeTruthy());
    expect(calls("app_control_decide")[0][1]).toEqual({ input: { appKey: "vscode", allow: true, capabilities: ["launch"] } });
    // The rights in their fixed order, whatever order the program gave.
    const switches = within(row).getAllByRole("switch").map((s) => s.parentElement?.textContent);
    expect(switches).toEqual(["Starten", "In den Vordergrund holen", "Text eintippen"]);
    fireEvent.click(within(row).getByRole("switch", { name: "Starten" }));
    expect(calls("app_control_decide")[1][1]).toEqual({ input: { appKey: "vscode", allow: true, capabilities: [] } });
    const full = within(row).getByRole("button", { name: "Vollzugriff geben" }) as HTMLButtonElement;
    await waitFor(() => expect(full.disabled).toBe(false));
    fireEvent.click(full);
    expect(calls("app_control_decide")[2][1]).toEqual({
      input: { appKey: "vscode", allow: true, capabilities: ["launch", "focus", "type_text"] },
    });
    expect(within(row).getByRole("button", { name: "Zugriff entziehen" })).toBeTruthy();
  });

  it("says under a shell's rights what a released shell can and cannot reach", async () => {
    const shell = entry({
      appKey: "shell.cmd",
      displayName: "Shell",
      status: "allowed",
      capabilities: ["launch"],
      supportedCapabilities: ["launch", "shell"],
    });
    renderSettings(programAnswers([shell, entry({ appKey: "code", status: "allowed", capabilities: ["launch"] })]), {
      category: "programs",
    });
    const row = await screen.findByRole("listitem", { name: "Shell" });
    expect(within(row).getByText(/kein Zugriff auf den Schlüsselbund und die Sitzungsdienste \(D-Bus\)/)).toBeTruthy();
    expect(within(row).getByText(/keine Rechteerhöhung \(sudo\)/)).toBeTruthy();
    expect(within(row).getByText(/schreiben nur in den Ordnern, die du bei der Freigabe siehst/)).toBeTruthy();
    expect(
      within(row).getByText(/sieht sie nur Einstellungen wie \.gitconfig und \.vimrc, nie deine Schlüssel und Zugangsdaten .* und die Daten von Mirevast/),
    ).toBeTruthy();
    const other = screen.getByRole("listitem", { name: "Visual Studio Code" });
    expect(within(other).queryByText(/Schlüsselbund/)).toBeNull();
  });

  it("releases a shell only through the dialog that says where it writes, with the folders added there", async () => {
    const shell = entry({
      appKey: "shell.cmd",
      displayName: "Shell (sh)",
      status: "allowed",
      capabilities: [],
      supportedCapabilities: ["shell"],
    });
    const released = { ...shell, capabilities: ["shell"] };
    const prompt = vi.spyOn(window, "prompt").mockReturnValueOnce("/home/ada/.projekte");
    let refuse = true;
    const { calls } = renderSettings(
      {
        ...programAnswers([shell]),
        app_control_shell_folders: () => ({ standard: ["/home/ada/Dokumente", "/tmp"], named: [] }),
        app_control_decide: () => {
          if (refuse) {
            refuse = false;
            throw { message: "„/home/ada/.projekte“ ist kein Ordner auf diesem Gerät." };
          }
          return [released];
        },
      },
      { category: "programs" },
    );
    const row = await screen.findByRole("listitem", { name: "Shell (sh)" });
    fireEvent.click(within(row).getByRole("switch", { name: "Befehle ausführen" }));
    const dialog = await screen.findByRole("dialog", { name: "„Shell (sh)“ Befehle ausführen lassen" });
    expect(calls("app_control_decide")).toHaveLength(0);
    expect(within(dialog).getByText(/Die Shell darf nur in diesen Ordnern schreiben/)).toBeTruthy();
    expect(within(dialog).getByText(/Lesen darf sie die Ordner des Systems/)).toBeTruthy();
    const standard = await within(dialog).findByRole("list", { name: "Immer freigegeben" });
    expect(within(standard).getAllByRole("listitem").map((item) => item.textContent)).toEqual(["/home/ada/Dokumente", "/tmp"]);
    fireEvent.click(within(dialog).getByRole("button", { name: "Ordner hinzufügen" }));
    await within(dialog).findByText("/home/ada/.projekte");
    expect(prompt).toHaveBeenCalledTimes(1);
    fireEvent.click(within(dialog).getByRole("button", { name: "Freigeben" }));
    // A refused folder keeps the dialog open with what was chosen.
    expect((await within(dialog).findByRole("alert")).textContent).toContain("ist kein Ordner auf diesem Gerät");
    expect(within(dialog).getByText("/home/ada/.projekte")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Freigeben" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(calls("app_control_decide")[1][1]).toEqual({
      input: { appKey: "shell.cmd", allow: true, capabilities: ["shell"], writeFolders: ["/home/ada/.projekte"] },
    });
    expect(within(row).getByRole("button", { name: "Ordner zum Schreiben" })).toBeTruthy();
  });

  it("tests a released program and shows what worked or why not under it", async () => {
    renderSettings(
      {
        ...programAnswers([custom]),
        app_control_test: () => {
          throw { message: "„custom.tool“ hat sich sofort wieder beendet. Prüfe, ob das Programm noch korrekt installiert ist." };
        },
      },
      { category: "programs" },
    );
    const own = await screen.findByRole("listitem", { name: "Werkzeug" });
    fireEvent.click(within(own).getByRole("button", { name: "Testen" }));
    expect((await within(own).findByRole("status")).textContent).toContain("sofort wieder beendet");
    expect(within(own).getByRole("button", { name: "Entfernen" })).toBeTruthy();
    expect(within(own).queryByRole("button", { name: "Zurücksetzen" })).toBeNull();
  });

  it("adds a program from the file dialog, and nothing when it is cancelled", async () => {
    const prompt = vi.spyOn(window, "prompt").mockReturnValueOnce(null).mockReturnValueOnce("/opt/neu/neu");
    const { calls } = renderSettings(
      { ...programAnswers([entry({})]), app_control_add_custom: () => [entry({}), custom] },
      { category: "programs" },
    );
    const group = await screen.findByRole("region", { name: "Eigene Programme" });
    expect(within(group).getByText("Noch kein eigenes Programm hinzugefügt")).toBeTruthy();
    fireEvent.click(within(group).getByRole("button", { name: "Programm hinzufügen" }));
    await waitFor(() => expect(prompt).toHaveBeenCalledTimes(1));
    expect(calls("app_control_add_custom")).toHaveLength(0);
    fireEvent.click(within(group).getByRole("button", { name: "Programm hinzufügen" }));
    await screen.findByRole("listitem", { name: "Werkzeug" });
    expect(calls("app_control_add_custom")[0][1]).toEqual({ displayName: "", executablePath: "/opt/neu/neu" });
  });

  it("reads the log only when it is first opened", async () => {
    const { calls } = renderSettings(programAnswers([entry({})]), { category: "programs" });
    await screen.findByRole("listitem", { name: "Visual Studio Code" });
    expect(calls("app_control_audit")).toHaveLength(0);
    const details = screen.getByText("Protokoll").closest("details") as HTMLDetailsElement;
    details.open = true;
    fireEvent(details, new Event("toggle"));
    expect(await screen.findByText(/"status":"allowed"/)).toBeTruthy();
    expect(calls("app_control_audit")[0][1]).toEqual({ limit: 100 });
  });
});
