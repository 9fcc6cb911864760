import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { followKeyringState, keyringStateEvent } from "../client/keyringState";
import { useSessionStore } from "../client/sessionStore";
import { LineIcon } from "../components/LineIcon";
import { installFakeTransport } from "../testing/fakeTransport";
import { resetStores } from "../testing/resetStores";
import { AppRoot } from "./AppRoot";
import { tourDoneKey, welcomeShownKey } from "./onboarding/onboardingFlags";
import { routedPages, type RoutedPage } from "./pages";
import { createAppRouter } from "./router";

const icon = (
  <LineIcon>
    <circle cx="12" cy="12" r="8" />
  </LineIcon>
);

function Faulty(): never {
  throw new Error("Seite kaputt");
}

// A page module that arrives at once and shows one line.
const shows = (text: string) => async () => () => <p>{text}</p>;

const testPages: RoutedPage[] = [
  { route: { path: "/", routeLabel: "die Startseite", labelKey: "nav.home", icon, section: "primary" }, load: shows("Start") },
  { route: { path: "/banking", routeLabel: "Banking", labelKey: "nav.banking", icon, section: "modules", accent: "banking" }, load: shows("Konto") },
  { route: { path: "/settings", routeLabel: "Einstellungen", labelKey: "nav.settings", icon, section: "primary" }, load: shows("Einstellungen") },
  { route: { path: "/settings/admin", routeLabel: "Admin" }, load: shows("Admin") },
  { route: { path: "/faulty", routeLabel: "Kaputt" }, load: async () => Faulty },
  {
    route: { path: "/unreachable", routeLabel: "Fern" },
    load: () => Promise.reject(new TypeError("Failed to fetch dynamically imported module")),
  },
];

function renderFrame(hash: string, pages: RoutedPage[] = testPages) {
  window.history.replaceState(null, "", `/${hash}`);
  // React retries a failed concurrent render synchronously and tells about it; expected here.
  return render(<AppRoot router={createAppRouter(pages)} />, { onRecoverableError: () => {} });
}

let bridge: ReturnType<typeof installFakeTransport>;

beforeEach(() => {
  // The greeting overlays are tested on their own.
  localStorage.setItem(tourDoneKey, "1");
  sessionStorage.setItem(welcomeShownKey, "1");
  bridge = installFakeTransport({
    get_runtime_mode: () => "production_cloud",
    get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false, email: null }),
    record_client_error: () => null,
  });
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(resetStores);

describe("the frame", () => {
  it("boots with the runtime mode and shows the empty frame in German", async () => {
    renderFrame("", []);
    await screen.findByText("Kein Konto verbunden");
    expect(useSessionStore.getState()).toMatchObject({ booted: true, runtimeMode: "production_cloud" });
    expect(screen.getByRole("button", { name: /Vollbild/ }).title).toBe("Vollbild (F11)");
    expect(screen.getByAltText("Mirevast")).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "Übersicht" })).toBeNull();
    expect(screen.queryByRole("navigation", { name: "Hauptnavigation" })).toBeNull();
  });

  it("opens even when the session check fails", async () => {
    bridge = installFakeTransport({});
    renderFrame("", []);
    await screen.findByText("Kein Konto verbunden");
    expect(useSessionStore.getState()).toMatchObject({ booted: true, runtimeMode: null });
  });

  it("says that an unknown path names no page and leads to the chat", async () => {
    renderFrame("#/x");
    await screen.findByText("Seite nicht gefunden");
    expect(window.location.hash).toBe("#/x");
    expect(screen.getByRole("link", { name: "Zum Chat" }).getAttribute("href")).toBe("#/chat");
  });

  it("lists the sections with entries and marks the active one", async () => {
    renderFrame("#/settings/admin");
    await screen.findByText("Admin");
    expect(screen.getByRole("heading", { name: "Übersicht" })).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Module" })).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "Tools" })).toBeNull();
    const active = screen.getAllByRole("link").filter((link) => link.getAttribute("aria-current") === "page");
    expect(active.map((link) => link.getAttribute("href"))).toEqual(["#/settings", "#/settings"]);
  });

  it("opens every page at its top, wherever the last one was scrolled to", async () => {
    renderFrame("#/banking");
    await screen.findByText("Konto");
    const main = document.querySelector<HTMLElement>(".mv-main")!;
    main.scrollTop = 640;
    act(() => {
      window.location.hash = "#/settings";
    });
    await screen.findByText("Einstellungen", { selector: "p" });
    expect(main.scrollTop).toBe(0);
  });

  it("keeps a failing page inside its area, reports it and leads home", async () => {
    renderFrame("#/faulty");
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("„Kaputt“ konnte nicht geladen werden");
    expect(screen.getByText("Kein Konto verbunden")).toBeTruthy();
    await waitFor(() =>
      expect(bridge.invoke).toHaveBeenCalledWith("record_client_error", expect.objectContaining({ label: "Kaputt", message: "Error: Seite kaputt" })),
    );
    fireEvent.click(screen.getByRole("button", { name: "Zur Startseite" }));
    await screen.findByText("Start");
  });

  it("shows the module error view when a page cannot be fetched", async () => {
    renderFrame("#/unreachable");
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("„Fern“ konnte nicht geladen werden");
    expect(screen.getAllByRole("link").length).toBeGreaterThan(0);
  });

  it("toggles fullscreen once while F11 is held", async () => {
    const request = vi.fn(async () => {});
    document.documentElement.requestFullscreen = request;
    renderFrame("", []);
    await screen.findByText("Kein Konto verbunden");
    act(() => {
      fireEvent.keyDown(window, { key: "F11" });
      fireEvent.keyDown(window, { key: "F11", repeat: true });
      fireEvent.keyDown(window, { key: "F11", repeat: true });
    });
    expect(request).toHaveBeenCalledOnce();
  });
});

describe("a keyring that cannot be used", () => {
  const unreachable = "Der Schlüsselbund (Secret Service) ist nicht erreichbar. Prüfe, ob er in deiner Sitzung läuft.";
  const locked = "Der Schlüsselbund (Secret Service) ist gesperrt oder verweigert den Zugriff. Entsperre ihn.";

  it.each([
    [unreachable, "Schlüsselbund nicht erreichbar"],
    [locked, "Schlüsselbund gesperrt"],
  ])("is told in the account box, and the account shows once the keyring answers again", async (message, shown) => {
    let away = true;
    bridge = installFakeTransport({
      get_runtime_mode: () => "production_cloud",
      get_cloud_session_status: () => {
        if (away) throw { message, code: "keyring_unusable" };
        return { cloudEnabled: true, authenticated: true, email: "anna@example.de" };
      },
    });
    const stop = followKeyringState();
    renderFrame("", []);
    const card = (await screen.findByText(shown)).closest(".mv-account") as HTMLElement;
    expect(card.title).toBe(message);
    expect(card.textContent).toBe(`Konto unbekannt${shown}`);
    away = false;
    act(() => bridge.emit(keyringStateEvent, { state: "usable", message: null }));
    await screen.findByText("anna");
    stop();
  });

  it("waiting for its unlock is told over the boot screen until it ends", async () => {
    const waiting = "Der Schlüsselbund (Secret Service) ist gesperrt: Mirevast wartet bis zu 2 Minuten darauf.";
    bridge = installFakeTransport({ get_runtime_mode: () => new Promise(() => {}) });
    const stop = followKeyringState();
    renderFrame("", []);
    act(() => bridge.emit(keyringStateEvent, { state: "waiting", message: waiting }));
    expect(screen.getByRole("status").textContent).toBe(waiting);
    expect(document.querySelector(".mv-boot")).toBeTruthy();
    act(() => bridge.emit(keyringStateEvent, { state: "locked", message: locked }));
    expect(screen.queryByRole("status")).toBeNull();
    stop();
  });

  it("starting long, the starting frame says what the start does and how far it is", () => {
    bridge = installFakeTransport({ get_runtime_mode: () => new Promise(() => {}) });
    renderFrame("", []);
    const frame = document.querySelector(".mv-boot") as HTMLElement;
    expect(frame.textContent).toBe("MirevastMirevast startet …");
    const doing = "Mirevast bringt seine Datenbank auf den neuen Stand: Schritt 1 von 1, 45.000 Einträge geschrieben.";
    act(() => bridge.emit("mirevast://startup-progress", { text: doing }));
    expect(frame.textContent).toBe(`Mirevast${doing}`);
  });

  const declined = "Der Schlüsselbund (Secret Service) bleibt gesperrt: Das Entsperren wurde abgebrochen.";

  it("declined, says that it stays locked and asks again only at the button, until it is usable", async () => {
    bridge = installFakeTransport({
      get_runtime_mode: () => "production_cloud",
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false }),
      unlock_keyring: () => ({ state: "waiting", message: null }),
    });
    const stop = followKeyringState();
    renderFrame("", []);
    act(() => bridge.emit(keyringStateEvent, { state: "declined", message: declined }));
    const notice = screen.getByRole("status");
    expect(notice.textContent).toBe(`${declined}Entsperren`);
    expect(bridge.invoke).not.toHaveBeenCalledWith("unlock_keyring", expect.anything());
    fireEvent.click(within(notice).getByRole("button", { name: "Entsperren" }));
    expect(bridge.invoke).toHaveBeenCalledWith("unlock_keyring", {});
    expect(within(notice).getByRole("button", { name: "Entsperren" })).toHaveProperty("disabled", true);
    act(() => bridge.emit(keyringStateEvent, { state: "usable", message: null }));
    expect(screen.queryByRole("status")).toBeNull();
    stop();
  });

  it("declined before a tab opened, is told in that tab too", async () => {
    bridge = installFakeTransport({
      get_runtime_mode: () => "production_cloud",
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false }),
      get_keyring_state: () => ({ state: "declined", message: declined }),
    });
    const stop = followKeyringState();
    renderFrame("", []);
    expect((await screen.findByRole("status")).textContent).toBe(`${declined}Entsperren`);
    stop();
  });
});

describe("the navigation a new user finds", () => {
  // The program's own route table, each page standing in as one line with its label.
  const realPages = routedPages.map((page) => ({ ...page, load: shows(`Seite ${page.route.routeLabel}`) }));

  it("lists the thirteen entries in their sections and order, and leads home from the mark and Ctrl+K", async () => {
    renderFrame("#/chat", realPages);
    await screen.findByText("Seite Chat");
    const sidebar = screen.getByRole("complementary");
    const sections = within(sidebar)
      .getAllByRole("heading")
      .map((heading) => [heading.textContent, within(heading.parentElement as HTMLElement).getAllByRole("link").map((link) => link.title)]);
    expect(sections).toEqual([
      ["Übersicht", ["Startseite", "Chat", "Growth", "Rangliste"]],
      ["Module", ["Commerce", "Payouts", "Banking", "Rechnungen", "Trading", "Networking"]],
      ["Tools", ["Kalender", "Programmieren"]],
    ]);
    const bottom = within(screen.getByRole("navigation", { name: "Hauptnavigation" })).getAllByRole("link");
    expect(bottom.map((link) => [link.title, link.getAttribute("href")])).toEqual([
      ["Startseite", "#/"],
      ["Chat", "#/chat"],
      ["Growth", "#/growth"],
      ["Rangliste", "#/ranking"],
      ["Commerce", "#/commerce"],
      ["Payouts", "#/payouts"],
      ["Banking", "#/banking"],
      ["Rechnungen", "#/invoices"],
      ["Trading", "#/trading"],
      ["Networking", "#/networking"],
      ["Kalender", "#/calendar"],
      ["Programmieren", "#/coding"],
      ["Einstellungen", "#/settings"],
    ]);

    fireEvent.click(within(sidebar).getByRole("link", { name: /Mirevast/ }));
    await screen.findByText("Seite die Startseite");
    fireEvent.click(within(sidebar).getByRole("link", { name: "Kalender" }));
    await screen.findByText("Seite Kalender");
    fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    await userEvent.type(await screen.findByPlaceholderText("Modul, Chat, Einstellungen suchen…"), "start");
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual(["Startseite"]);
    await userEvent.keyboard("{Enter}");
    await screen.findByText("Seite die Startseite");
  });
});
