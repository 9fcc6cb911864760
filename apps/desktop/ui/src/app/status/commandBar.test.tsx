import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { LineIcon } from "../../components/LineIcon";
import { installFakeTransport } from "../../testing/fakeTransport";
import { AppRoot } from "../AppRoot";
import { tourDoneKey, welcomeShownKey } from "../onboarding/onboardingFlags";
import type { RoutedPage } from "../pages";
import { createAppRouter } from "../router";

const icon = (
  <LineIcon>
    <circle cx="12" cy="12" r="8" />
  </LineIcon>
);
const shows = (text: string) => async () => () => <p>{text}</p>;
const pages: RoutedPage[] = [
  { route: { path: "/chat", routeLabel: "Chat", labelKey: "nav.chat", icon, section: "primary" }, load: shows("Chatseite") },
  { route: { path: "/settings", routeLabel: "Einstellungen", labelKey: "nav.settings", icon, section: "primary" }, load: shows("Einstellungsseite") },
];

beforeEach(() => {
  localStorage.setItem(tourDoneKey, "1");
  sessionStorage.setItem(welcomeShownKey, "1");
  installFakeTransport({
    get_runtime_mode: () => "production_cloud",
    get_cloud_session_status: () => ({ cloudEnabled: false, authenticated: false, email: null }),
  });
  vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("the command bar", () => {
  it("opens with Ctrl+K, filters the entries and opens the highlighted one with Enter", async () => {
    window.history.replaceState(null, "", "/#/chat");
    render(<AppRoot router={createAppRouter(pages)} />);
    await screen.findByText("Chatseite");
    fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    const field = await screen.findByPlaceholderText("Modul, Chat, Einstellungen suchen…");
    await vi.waitFor(() => expect(document.activeElement).toBe(field));
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual(["Chat", "Einstellungen"]);

    await userEvent.type(field, "EINST");
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual(["Einstellungen"]);
    await userEvent.keyboard("{ArrowUp}{Enter}");
    await screen.findByText("Einstellungsseite");
    expect(screen.queryByRole("dialog", { name: "Befehlsleiste" })).toBeNull();
  });

  it("says when nothing matches and closes with Escape", async () => {
    window.history.replaceState(null, "", "/#/chat");
    render(<AppRoot router={createAppRouter(pages)} />);
    await screen.findByText("Chatseite");
    await userEvent.click(screen.getByRole("button", { name: "Suche öffnen (Strg+K)" }));
    await userEvent.type(await screen.findByPlaceholderText("Modul, Chat, Einstellungen suchen…"), "xyz");
    expect(screen.getByText("Keine Treffer")).toBeTruthy();
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
