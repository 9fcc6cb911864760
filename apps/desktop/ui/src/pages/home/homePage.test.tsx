import { act, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { HomePage } from "./HomePage";
import { startupBriefing } from "./startupBriefing";

afterEach(() => {
  vi.useRealTimers();
  resetStores();
  localStorage.clear();
});

const base = {
  get_cloud_session_status: () => ({ cloudEnabled: false, authenticated: false, email: null }),
  get_ai_identity: () => ({ preferredAddress: "Eva", assistantName: "Nova", userGender: "", voiceId: "", setupCompleted: true }),
  list_business_goals: () => [
    { goalType: "monthly_revenue", periodStart: "2000-01-01", periodEnd: "2999-12-31", targetValueCents: 100000, currency: "EUR" },
  ],
};

function renderHome(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const bridge = installFakeTransport({ ...base, ...answers });
  render(
    <MemoryRouter>
      <HomePage />
    </MemoryRouter>,
  );
  return bridge;
}

describe("the home page", () => {
  it("greets, counts the first steps and stands at level 1 without a cash-flow summary", async () => {
    await startupBriefing(new Date(), true);
    const bridge = renderHome({});
    expect(await screen.findByText("Guten Tag, Eva.")).toBeTruthy();
    expect(await screen.findByText("Erste Schritte (1/4)")).toBeTruthy();
    expect(await screen.findByText("LEVEL 1 · GRUNDSTEIN")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Growth ansehen →" })).toBeTruthy();
    // Commands this build lacks leave their panes at "—", with no error and no retry.
    const commerce = screen.getByRole("button", { name: /^Commerce öffnen/ });
    expect(within(commerce).getByText("—")).toBeTruthy();
    expect(within(commerce).getByText("Ziel: 1.000,00 €")).toBeTruthy();
    expect(screen.queryByText("Daten konnten nicht geladen werden.")).toBeNull();
    const asked = bridge.invoke.mock.calls.filter(([name]) => name === "monthly_recurring_revenue").length;
    await new Promise((resolve) => setTimeout(resolve, 2500));
    expect(bridge.invoke.mock.calls.filter(([name]) => name === "monthly_recurring_revenue").length).toBe(asked);
  });

  it("marks a pane whose read failed and renders every name as text", async () => {
    renderHome({
      payout_period_analytics: () => {
        throw { message: "Datenbankfehler. Bitte versuche es erneut." };
      },
      get_shopify_connection: () => ({ shopName: "<b>Laden</b>", shopDomain: "laden.example" }),
      list_business_goals: () => [],
      cashflow_summary: () => ({ incomeCents: 260000, expensesCents: 10000, netCashflowCents: 250000 }),
    });
    const payouts = await screen.findByRole("button", { name: "Payouts öffnen — Daten konnten nicht geladen werden" });
    expect(within(payouts).getByText("Daten konnten nicht geladen werden.")).toBeTruthy();
    expect(await screen.findByText("<b>Laden</b> · wiederkehrend")).toBeTruthy();
    expect(await screen.findByText("LEVEL 3 · FORMATION")).toBeTruthy();
    await waitFor(() => expect(screen.getByText("Erste Schritte (2/4)")).toBeTruthy());
  });

  it("floats its panes a few frames a second while the owner is active, and holds them once they are away", async () => {
    renderHome({});
    await screen.findByText("Guten Tag, Eva.");
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
    const panes = screen.getAllByRole("button", { name: / öffnen — / });
    let moves = 0;
    let last = panes.map((pane) => pane.style.translate).join();
    // The owner's hand moves the pointer every 200 ms while `moving`.
    const watch = (ms: number, moving = false) => {
      for (let at = 0; at < ms; at += 10) {
        if (moving && at % 200 === 0) act(() => void window.dispatchEvent(new Event("pointermove")));
        act(() => void vi.advanceTimersByTime(10));
        const now = panes.map((pane) => pane.style.translate).join();
        if (now !== last) moves += 1;
        last = now;
      }
    };
    watch(3000);
    expect(moves).toBe(0);
    watch(9000, true);
    expect(moves).toBeGreaterThanOrEqual(20);
    expect(moves).toBeLessThanOrEqual(3 * 9 + 1);
    for (const pane of panes) {
      const [x, y] = pane.style.translate.split(" ").map(parseFloat);
      expect(Math.hypot(x, y)).toBeLessThanOrEqual(6.5);
    }
    watch(1500); // a second after the last input the owner counts as away
    moves = 0;
    watch(5000);
    expect(moves).toBe(0);
  });
});
