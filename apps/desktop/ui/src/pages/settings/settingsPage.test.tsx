import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import i18n from "i18next";
import { afterEach, describe, expect, it, vi } from "vitest";
import { resetStores } from "../../testing/resetStores";
import { applyLanguage } from "../../texts/language";
import { renderSettings } from "./testing/renderSettings";
import { findEnabledButton } from "../../testing/enabledButton";

afterEach(() => {
  resetStores();
  applyLanguage("de");
});

const categoryNames = () =>
  within(screen.getByRole("navigation", { name: "Kategorien der Einstellungen" }))
    .getAllByRole("button")
    .map((button) => button.querySelector(".mv-settings__category-label")?.textContent);

describe("the settings frame", () => {
  it("lists no admin category for a non-operator and falls back from the admin route once the check answered", async () => {
    renderSettings({}, { category: "admin" });
    await screen.findByText("Lade Einstellungen...");
    await screen.findByRole("switch", { name: "Beim Schließen ins Tray minimieren" });
    expect(categoryNames()).toEqual([
      "Allgemein",
      "KI-Assistent",
      "Stimme & Mikrofon",
      "Integrationen",
      "Kalender",
      "Programmzugriff",
      "Gedächtnis & Datenschutz",
      "Sicherheit",
      "Backup & Daten",
      "Cloud-Verbindung",
    ]);
  });

  it("lists the admin category for an operator, and the updater only with a window shell", async () => {
    renderSettings(
      { is_mirevast_admin: () => true, "plugin:autostart|is_enabled": () => true },
      { windowShell: true },
    );
    await waitFor(() => expect(categoryNames()).toContain("Admin"));
    expect(categoryNames().slice(-2)).toEqual(["Admin", "Über MIREVAST"]);
    expect(await screen.findByRole("switch", { name: "Mit der Anmeldung starten" })).toHaveProperty("ariaChecked", "true");
  });

  it("switches the language at once and back when saving it fails", async () => {
    const { calls } = renderSettings({ save_general_settings: () => Promise.reject({ message: "Datenbank gesperrt" }) });
    fireEvent.click(await findEnabledButton("English"));
    expect(i18n.language).toBe("en");
    await screen.findByText("Datenbank gesperrt");
    expect(i18n.language).toBe("de");
    expect(calls("save_general_settings")[0][1]).toEqual({
      settings: { startWithWindows: false, minimizeToTray: true, language: "en" },
    });
    expect(screen.getByRole("button", { name: "Deutsch" }).getAttribute("aria-pressed")).toBe("true");
  });
});

describe("the update card", () => {
  it("shows no percent and an 8% bar for a download of unknown size, then offers the install", async () => {
    let emit: (event: unknown) => void = () => {};
    let finish: () => void = () => {};
    renderSettings(
      {
        "plugin:updater|check": () => ({ version: "0.2.0", currentVersion: "0.1.61", date: null, body: "  Neu  " }),
        "plugin:updater|download": (args) => {
          emit = (event) => (args.onEvent as { receive: (i: number, m: unknown) => void }).receive(next++, event);
          return new Promise<null>((resolve) => (finish = () => resolve(null)));
        },
      },
      { windowShell: true, category: "about" },
    );
    let next = 0;
    fireEvent.click(await findEnabledButton("Nach Updates suchen"));
    await screen.findByText("Update verfügbar: Version 0.2.0");
    expect(screen.getByText("Neu")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Herunterladen" }));
    act(() => emit({ event: "Started", data: { contentLength: null } }));
    act(() => emit({ event: "Progress", data: { chunkLength: 500 } }));
    expect(screen.getByText("Version 0.2.0 wird heruntergeladen…")).toBeTruthy();
    expect((screen.getByRole("progressbar").firstChild as HTMLElement).style.width).toBe("8%");
    await act(async () => finish());
    await screen.findByText("Version 0.2.0 wurde heruntergeladen und ist bereit zur Installation.");
  });

  it("forgets an update on “Später”; the next check asks the feed again", async () => {
    const check = vi.fn(() => ({ version: "0.2.0", date: null, body: null }));
    renderSettings({ "plugin:updater|check": check }, { windowShell: true, category: "about" });
    fireEvent.click(await findEnabledButton("Nach Updates suchen"));
    fireEvent.click(await findEnabledButton("Später"));
    fireEvent.click(await findEnabledButton("Nach Updates suchen"));
    await screen.findByText("Update verfügbar: Version 0.2.0");
    expect(check).toHaveBeenCalledTimes(2);
  });

  it("offers no retry where a build has no update feed, and one after a failed search", async () => {
    const refuse = (text: string) => () => Promise.reject(text);
    renderSettings({ "plugin:updater|check": refuse("Updates sind in dieser Ausgabe nicht eingerichtet.") }, { windowShell: true, category: "about" });
    fireEvent.click(await findEnabledButton("Nach Updates suchen"));
    await screen.findByText("Updates sind in dieser Ausgabe nicht eingerichtet.");
    expect(screen.queryByRole("button", { name: "Erneut versuchen" })).toBeNull();
    cleanup();
    renderSettings({ "plugin:updater|check": refuse("Die Suche nach Updates ist fehlgeschlagen.") }, { windowShell: true, category: "about" });
    fireEvent.click(await findEnabledButton("Nach Updates suchen"));
    expect(await screen.findByRole("button", { name: "Erneut versuchen" })).toBeTruthy();
  });
});
