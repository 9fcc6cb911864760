import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { RankingPage } from "./RankingPage";
import type { RankingEntry, RankingMe } from "./rankingTypes";

beforeEach(() => window.localStorage.clear());
afterEach(() => {
  cleanup();
  resetStores();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const bare = (text: string | null | undefined) => (text ?? "").replaceAll("\u00a0", " ");

const entry = (rank: number): RankingEntry => ({
  rank,
  alias: `Konto ${rank}`,
  isAnonymous: false,
  countryCode: "DE",
  level: 3,
  progressBand: 0.5,
});

const me = (change: Partial<RankingMe> = {}): RankingMe => ({
  period: "current",
  rank: 1,
  totalRanked: 60,
  percentile: null,
  level: 3,
  stageProgress: 0.4,
  alias: "Rita",
  countryCode: "DE",
  visibility: "public",
  listed: true,
  ...change,
});

function renderPage(own: RankingMe = me()) {
  const board = vi.fn(({ offset, search, country }: Record<string, unknown>) => {
    const all = Array.from({ length: 60 }, (_, i) => entry(i + 1)).filter(
      (row) => (search === null || row.alias!.includes(String(search))) && (country === null || row.countryCode === country),
    );
    const start = Number(offset);
    return { period: "current", limit: 25, offset: start, total: all.length, entries: all.slice(start, start + 25) };
  });
  const save = vi.fn((change: Record<string, unknown>) => me({ ...own, ...change, alias: (change.alias as string | null) ?? null }));
  const bridge = installFakeTransport({
    ranking_board: board,
    ranking_me: () => own,
    ranking_summary: () => ({ rankedAccounts: 12345, countries: 5, topLevel: 11 }),
    ranking_save_profile: save,
    get_ai_identity: () => ({ preferredAddress: "  Rita Rüstig von der langen Straße  " }),
    get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "r@example.test" }),
  });
  render(
    <MemoryRouter>
      <RankingPage />
    </MemoryRouter>,
  );
  return { board, save, bridge };
}

describe("the ranking page", () => {
  it("shows the figures, the podium and pages past 25 without a podium", async () => {
    const { board } = renderPage();
    await screen.findByTestId("ranking-podium");
    await waitFor(() => expect(screen.getAllByText("12.345").length).toBeGreaterThan(0));
    expect(screen.getAllByText("Platz 1").length).toBeGreaterThan(0);
    expect(bare(screen.getByText(/von 60/).textContent)).toBe("1–25 von 60");
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    await waitFor(() => expect(bare(screen.getByText(/von 60/).textContent)).toBe("26–50 von 60"));
    expect(screen.queryByTestId("ranking-podium")).toBeNull();
    expect(screen.getAllByRole("row")).toHaveLength(26);
    expect(board).toHaveBeenLastCalledWith(expect.objectContaining({ offset: 25, limit: 25 }));
  });

  it("asks once after the typing pauses, with the country in capitals", async () => {
    const { board } = renderPage();
    await screen.findByTestId("ranking-podium");
    vi.useFakeTimers();
    const calls = board.mock.calls.length;
    fireEvent.change(screen.getByLabelText("Land"), { target: { value: "de" } });
    for (const text of ["K", "Ko", "Konto 1"]) {
      fireEvent.change(screen.getByLabelText("Nach Ranking-Namen suchen"), { target: { value: text } });
      await act(async () => vi.advanceTimersByTime(100));
    }
    await act(async () => vi.advanceTimersByTime(300));
    vi.useRealTimers();
    await waitFor(() => expect(board).toHaveBeenLastCalledWith(expect.objectContaining({ search: "Konto 1", country: "DE", offset: 0 })));
    const searched = board.mock.calls.slice(calls).filter(([args]) => args.search !== null);
    expect(searched).toHaveLength(1);
  });

  it("saves the visibility private when the invitation is declined", async () => {
    const { save } = renderPage(me({ alias: null, rank: null, listed: false, visibility: "anonymous" }));
    await screen.findByRole("dialog");
    fireEvent.click(screen.getByRole("button", { name: "Nicht teilnehmen" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(save).toHaveBeenCalledWith({ alias: null, countryCode: "DE", visibility: "private" });
    expect(window.localStorage.getItem("mirevast.ranking-optin-asked")).toBe("1");
  });

  it("joins with the proposed name, cut to 24 characters", async () => {
    const { save } = renderPage(me({ alias: null, rank: null, listed: false, visibility: "anonymous" }));
    await screen.findByRole("dialog");
    const join = screen.getByRole("button", { name: "Teilnehmen" });
    const field = () => screen.getByLabelText("Ranking-Name", { selector: "[role=dialog] input" }) as HTMLInputElement;
    await waitFor(() => expect(field().value).toBe("Rita Rüstig von der lang"));
    fireEvent.change(screen.getByLabelText("Ranking-Name", { selector: "[role=dialog] input" }), { target: { value: " R " } });
    expect((join as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Ranking-Name", { selector: "[role=dialog] input" }), { target: { value: " Rita " } });
    fireEvent.click(join);
    await waitFor(() => expect(save).toHaveBeenCalledWith({ alias: "Rita", countryCode: "DE", visibility: "public" }));
  });
});

describe("the ranking page signed out", () => {
  it("asks nothing of the board, says the sign-in is needed and leads there", async () => {
    const refused = () => {
      throw { message: "Bitte melde dich an, um die Rangliste zu sehen." };
    };
    const bridge = installFakeTransport({
      ranking_board: refused,
      ranking_me: refused,
      ranking_summary: refused,
      get_ai_identity: () => ({ preferredAddress: "Rita" }),
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false, email: null }),
    });
    const Settings = () => <p>Einstellungen: {(useLocation().state as { category?: string } | null)?.category}</p>;
    render(
      <MemoryRouter initialEntries={["/ranking"]}>
        <Routes>
          <Route path="/ranking" element={<RankingPage />} />
          <Route path="/settings" element={<Settings />} />
        </Routes>
      </MemoryRouter>,
    );
    expect(await screen.findByText(/Bitte melde dich an, um die Rangliste zu sehen\./)).toBeTruthy();
    expect(screen.queryByText("Rangliste wird geladen …")).toBeNull();
    expect(bridge.invoke.mock.calls.map(([name]) => name).filter((name) => name.startsWith("ranking_"))).toEqual([]);
    fireEvent.click(screen.getByRole("button", { name: "Zur Anmeldung" }));
    expect(await screen.findByText("Einstellungen: cloud")).toBeTruthy();
  });
});
