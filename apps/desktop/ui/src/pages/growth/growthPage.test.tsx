import { act, fireEvent, render, renderHook, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { last30Days, useIncomeLevelStore, useMonthlyIncomeLevel } from "../../client/useMonthlyIncomeLevel";
import { growthProgress } from "../../components/growthLevels";
import { bumpDomains } from "../../refresh/domainStore";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { GrowthPage } from "./GrowthPage";

afterEach(() => {
  resetStores();
  vi.useRealTimers();
});

const bare = (text: string | null | undefined) => (text ?? "").replaceAll("\u00a0", " ");
const at = (cents: number) => act(() => useIncomeLevelStore.getState().set(growthProgress(cents)));

describe("the growth page", () => {
  it("shows the level of the income and what is left to the next", () => {
    render(<GrowthPage />);
    at(175_000);
    expect(screen.getAllByText("Level 2 · Awakening").length).toBeGreaterThan(0);
    expect(bare(screen.getByTestId("growth-to-next").textContent)).toBe("50% bis Level 3 · Formation · noch 750,00 €");
    const steps = screen.getAllByRole("button", { name: /^Level \d+ · / });
    expect(steps).toHaveLength(11);
    expect(steps.map((step) => step.getAttribute("aria-label")!.split(" · ").at(-1))).toEqual([
      "Erreicht ✓",
      "Du bist hier",
      "Als Nächstes",
      ...Array(8).fill("Gesperrt"),
    ]);
    const list = screen.getByRole("list");
    expect(within(list).getByText("ab 2.500,00 € / Monat")).toBeTruthy();
    expect(within(list).getByText("ab 250.000,00 € / Monat · offen")).toBeTruthy();
    expect(bare(within(list).getByText(/aktuell/).textContent)).toBe("50 % · aktuell 1.750,00 € · noch 750,00 €");
  });

  it("opens a level's panel and closes it on a second click", () => {
    render(<GrowthPage />);
    at(175_000);
    const third = screen.getByRole("button", { name: "Level 3 · Level 3 · Formation · Als Nächstes" });
    fireEvent.click(third);
    const panel = screen.getByRole("region", { name: "Level 3 · Formation" });
    expect(bare(panel.textContent)).toBe(
      "Level 3 · FormationZiel: 2.500,00 € / MonatDer Kristall beginnt, das Rohmaterial sichtbar zu durchbrechen.",
    );
    fireEvent.click(third);
    expect(screen.queryByRole("region")).toBeNull();
  });

  it("locks every level until the income is known, and says when the highest is reached", () => {
    render(<GrowthPage />);
    expect(screen.getAllByRole("button", { name: / · Gesperrt$/ })).toHaveLength(11);
    expect(screen.queryByTestId("growth-to-next")).toBeNull();
    at(30_000_000);
    expect(screen.queryByTestId("growth-to-next")).toBeNull();
    expect(screen.getByText("Die höchste Stufe ist erreicht. Von hier an wächst nur noch die Zahl.")).toBeTruthy();
  });
});

describe("the frame's income loader", () => {
  it("asks for the last 30 days of the signed-in side, again on a banking change", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: new Date(2026, 2, 31, 9) });
    expect(last30Days()).toEqual({ from: "2026-03-01", to: "2026-03-31" });
    let income = 99_999;
    const bridge = installFakeTransport({
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "kim@example.test" }),
      cloud_cashflow_summary: () => ({ incomeCents: income, expensesCents: 0, netCashflowCents: income, marginPct: null, complete: false }),
    });
    const { result } = renderHook(() => useMonthlyIncomeLevel());
    await waitFor(() => expect(result.current?.stage).toBe(1));
    expect(bridge.invoke.mock.calls.find(([name]) => name === "cloud_cashflow_summary")?.[1]).toEqual({
      from: "2026-03-01",
      to: "2026-03-31",
    });
    income = 100_000;
    await act(async () => bumpDomains("banking"));
    await waitFor(() => expect(result.current?.stage).toBe(2));
  });
});
