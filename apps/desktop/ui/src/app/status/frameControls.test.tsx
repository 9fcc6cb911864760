import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { beforeEach, describe, expect, it } from "vitest";
import { useChatStore } from "../../client/chat/chatStore";
import { useSessionStore } from "../../client/sessionStore";
import type { CloudSessionStatus } from "../../client/types";
import { useMicStore } from "../../client/voice/voiceStores";
import { growthProgress } from "../../components/growthLevels";
import { LineIcon } from "../../components/LineIcon";
import type { PageDefinition } from "../../navigation/pageDefinition";
import { installFakeTransport } from "../../testing/fakeTransport";
import { countBadge, notificationsOf } from "./frameStatus";
import { ModuleSwitcher } from "./ModuleSwitcher";
import { NotificationBell } from "./NotificationBell";
import { StatusIsland } from "./StatusIsland";
import { useDismissedStore, useFrameState } from "./useFrameState";

const icon = (
  <LineIcon>
    <circle cx="12" cy="12" r="8" />
  </LineIcon>
);
const entries: PageDefinition[] = [
  { path: "/chat", routeLabel: "Chat", labelKey: "nav.chat", icon, section: "primary" },
  { path: "/settings", routeLabel: "Einstellungen", labelKey: "nav.settings", icon, section: "primary" },
];

function Bell() {
  return <NotificationBell notifications={useFrameState().notifications} />;
}

beforeEach(() => {
  useDismissedStore.setState({ dismissed: new Set() });
  useMicStore.getState().reset();
  installFakeTransport({ get_cloud_session_status: () => ({ cloudEnabled: false, authenticated: false, email: null }) });
});

describe("the notification bell", () => {
  it("keeps a dismissed microphone notice away, also for a later, different error", async () => {
    render(<Bell />);
    act(() => useMicStore.getState().setError("Kein Mikrofon gefunden."));
    await userEvent.click(screen.getByRole("button", { name: "Benachrichtigungen, 1 ungelesen" }));
    expect(screen.getByText("Mikrofon: Kein Mikrofon gefunden.")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Verwerfen" }));
    expect(screen.getByText("Keine Benachrichtigungen")).toBeTruthy();
    act(() => useMicStore.getState().setError("Transkription fehlgeschlagen."));
    expect(screen.getByRole("button", { name: "Benachrichtigungen" })).toBeTruthy();
  });

  it("counts above nine as 9+", () => {
    expect([countBadge(9), countBadge(10)]).toEqual(["9", "9+"]);
    const session = { cloudEnabled: true, authenticated: false, email: null };
    expect(notificationsOf("a", "b", session, new Set()).map((n) => n.id)).toEqual(["voice-error", "tts-error", "cloud-unauth"]);
  });

  it("does not warn of a lost session on a first start where nobody signed in yet", () => {
    const session = { cloudEnabled: true, authenticated: false, email: null };
    expect(notificationsOf(null, null, session, new Set(), false)).toEqual([]);
    expect(notificationsOf(null, null, session, new Set(), true).map((n) => n.id)).toEqual(["cloud-unauth"]);
  });

  it("warns of a session that was lost, not of one the user signed out of", async () => {
    localStorage.clear();
    useSessionStore.setState({ email: null });
    const signedIn: CloudSessionStatus = { cloudEnabled: true, authenticated: true, email: "kim@example.test" };
    const signedOut: CloudSessionStatus = { cloudEnabled: true, authenticated: false, email: null };
    let status = signedIn;
    installFakeTransport({
      get_cloud_session_status: () => status,
      cloud_logout: () => {
        status = signedOut;
        return null;
      },
    });
    render(<Bell />);
    const bell = (count: number) => screen.findByRole("button", { name: count > 0 ? `Benachrichtigungen, ${count} ungelesen` : "Benachrichtigungen" });
    const read = (answer: CloudSessionStatus) => {
      status = answer;
      act(() => useSessionStore.getState().takeSessionStatus(answer));
    };
    read(signedIn);
    await bell(0);

    // The session ends on its own (a refused renewal): cloud mode runs on without an account.
    read(signedOut);
    expect(await bell(1)).toBeTruthy();

    read(signedIn);
    await bell(0);
    await act(() => useSessionStore.getState().logout());
    await waitFor(() => expect(useSessionStore.getState().email).toBeNull());
    // The read after the sign-out has come back, and still nothing is to warn of.
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(await bell(0)).toBeTruthy();
    localStorage.clear();
  });
});

describe("the status island", () => {
  it("names the way to the next level as such, never as a goal the user did not set", async () => {
    render(<StatusIsland status="idle" assistantName="Mira" processes={[]} level={growthProgress(70_000)} activeModuleLabel={null} notificationCount={0} connection={null} />);
    expect(screen.getByText("Bis Level 2").parentElement?.textContent).toBe("Bis Level 270%");
    await userEvent.click(screen.getByRole("button", { name: "Mira bereit" }));
    expect(screen.queryByText(/\bZiel\b/)).toBeNull();
  });
});

describe("the island's word on the model", () => {
  function Status() {
    return <output>{useFrameState().status}</output>;
  }
  const reach = (road: string, answers: { reachable: boolean }, authenticated: boolean) =>
    installFakeTransport({
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated, email: authenticated ? "a@b.test" : null }),
      check_ai_reach: ({ signedIn }) => {
        expect(signedIn).toBe(authenticated);
        return { road, reachable: answers.reachable };
      },
    });

  it("follows a model on this machine that goes and comes back, within two seconds each", async () => {
    const answers = { reachable: true };
    const bridge = reach("ollama", answers, false);
    render(<Status />);
    await waitFor(() => expect(bridge.invoke.mock.calls.some(([name]) => name === "check_ai_reach")).toBe(true));
    expect(screen.getByRole("status").textContent).toBe("idle");
    answers.reachable = false;
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("unreachable"), { timeout: 2000 });
    answers.reachable = true;
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("idle"), { timeout: 2000 });
  });

  it("says ready again once the cloud answers after a turn found it away, and asks a cloud that answers no more", async () => {
    const answers = { reachable: false };
    const bridge = reach("cloud", answers, true);
    render(<Status />);
    act(() => useChatStore.getState().setError("Mirevast Cloud ist gerade nicht erreichbar.", "cloud_unavailable"));
    expect(screen.getByRole("status").textContent).toBe("unreachable");
    await new Promise((resolve) => setTimeout(resolve, 1200));
    expect(screen.getByRole("status").textContent).toBe("unreachable");
    answers.reachable = true;
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("idle"), { timeout: 2000 });
    const asked = bridge.invoke.mock.calls.filter(([name]) => name === "check_ai_reach").length;
    await new Promise((resolve) => setTimeout(resolve, 1200));
    expect(bridge.invoke.mock.calls.filter(([name]) => name === "check_ai_reach")).toHaveLength(asked);
  });
});

describe("the module switcher", () => {
  it("shows the current entry, wraps around with the arrows and opens the highlighted one", async () => {
    render(
      <MemoryRouter initialEntries={["/settings"]}>
        <ModuleSwitcher entries={entries} />
      </MemoryRouter>,
    );
    const pill = screen.getByRole("button", { name: "Einstellungen" });
    await userEvent.click(pill);
    const list = screen.getByRole("listbox", { name: "Modul wechseln" });
    const highlighted = () => list.querySelector(".mv-switcher__option--highlight")?.textContent;
    expect(highlighted()).toBe("Einstellungen");
    await userEvent.keyboard("{ArrowDown}");
    expect(highlighted()).toBe("Chat");
    await userEvent.keyboard("{ArrowUp}");
    expect(highlighted()).toBe("Einstellungen");
    await userEvent.keyboard("{ArrowDown}{Enter}");
    expect(screen.getByRole("button", { name: "Chat" })).toBeTruthy();
    expect(screen.queryByRole("listbox")).toBeNull();
  });
});
