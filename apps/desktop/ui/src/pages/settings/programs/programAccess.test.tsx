import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { renderSettings } from "../settingsHarness";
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
    supportedCapabilities: ["launch", "type_text"],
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

describe("the program access category", () => {
  it("allows a program with the ticked permissions and shows the answered list", async () => {
    const allowed = entry({ status: "allowed", capabilities: ["type_text"] });
    const { calls } = renderSettings(
      { ...programAnswers([entry({})]), app_control_decide: () => [allowed] },
      { category: "programs" },
    );
    const row = await screen.findByRole("listitem", { name: "Visual Studio Code" });
    expect(within(row).getByText("Noch nicht gefragt")).toBeTruthy();
    fireEvent.click(within(row).getByRole("checkbox", { name: "Starten" }));
    fireEvent.click(within(row).getByRole("button", { name: "Erlauben" }));
    await waitFor(() => expect(screen.getByText("Erlaubt")).toBeTruthy());
    expect(calls("app_control_decide")[0][1]).toEqual({
      input: { appKey: "vscode", allow: true, capabilities: ["type_text"] },
    });
    expect(await screen.findByText(/vscode · allowed/)).toBeTruthy();
  });

  it("offers removal for the user's own programs and reset only for decided built-in ones", async () => {
    renderSettings(programAnswers([entry({}), custom]), { category: "programs" });
    const own = await screen.findByRole("listitem", { name: "Werkzeug" });
    expect(within(own).getByRole("button", { name: "Entfernen" })).toBeTruthy();
    expect(within(own).queryByRole("button", { name: "Zurücksetzen" })).toBeNull();
    const builtIn = screen.getByRole("listitem", { name: "Visual Studio Code" });
    expect(within(builtIn).queryByRole("button", { name: "Zurücksetzen" })).toBeNull();
    expect(within(builtIn).queryByRole("button", { name: "Entfernen" })).toBeNull();
  });

  it("shows a refused addition's text and keeps what was typed", async () => {
    renderSettings(
      {
        ...programAnswers([entry({})]),
        app_control_add_custom: () => {
          throw { message: "„/home/a/.ssh/x“ liegt in einem Bereich, in dem Zugangsdaten gespeichert werden. Mirevast öffnet dort nichts." };
        },
      },
      { category: "programs" },
    );
    await screen.findByRole("listitem", { name: "Visual Studio Code" });
    const path = screen.getByRole("textbox", { name: /Programmdatei/ });
    fireEvent.change(path, { target: { value: "/home/a/.ssh/x" } });
    fireEvent.click(screen.getByRole("button", { name: "Hinzufügen" }));
    expect((await screen.findByRole("alert")).textContent).toContain("Zugangsdaten");
    expect((path as HTMLInputElement).value).toBe("/home/a/.ssh/x");
  });
});
