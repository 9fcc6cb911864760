import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useDomainStore } from "../../../refresh/domainStore";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import type { MarketDataSettings } from "./tradingApi";

afterEach(() => resetStores());

const card = () => screen.getByRole("heading", { name: "Market Data Provider" }).closest(".mv-settings-card") as HTMLElement;

function marketData(start: MarketDataSettings) {
  const state = { settings: start };
  return {
    state,
    answers: {
      list_orderflow_providers: () => [{ id: "databento", name: "Databento", coverage: "CME-Futures" }],
      get_market_data_settings: () => state.settings,
      save_market_data_settings: (args: Record<string, unknown>) => {
        state.settings = { mode: args.mode as MarketDataSettings["mode"], providerId: (args.providerId as string | null) ?? null, hasApiKey: state.settings.hasApiKey || args.apiKey !== null };
        return null;
      },
    },
  };
}

describe("the market data card", () => {
  it("saves the real provider with the trimmed key, never shows a stored key and sends no provider when estimated", async () => {
    const { answers } = marketData({ mode: "estimated", providerId: null, hasApiKey: false });
    const { calls } = renderSettings(answers, { category: "integrations" });
    await waitFor(() => within(card()).getByText("ESTIMATED"));
    expect(within(card()).queryByLabelText("API-Schlüssel")).toBeNull();

    fireEvent.click(within(card()).getByRole("button", { name: "Real Data Provider" }));
    within(card()).getByText("REAL (nicht angebunden)");
    within(card()).getByText(/liefert `analyze_instrument` weiterhin ESTIMATED-Daten/);
    // The providers come with their own answer; a value the list does not hold yet is not taken.
    await within(card()).findByRole("option", { name: "Databento — CME-Futures" });
    fireEvent.change(within(card()).getByRole("combobox"), { target: { value: "databento" } });
    fireEvent.change(within(card()).getByLabelText("API-Schlüssel"), { target: { value: "  k1  " } });
    const before = useDomainStore.getState().revisions;
    fireEvent.click(within(card()).getByRole("button", { name: "Speichern" }));
    await waitFor(() => expect(within(card()).getByLabelText(/API-Schlüssel \(bereits hinterlegt/)).toHaveProperty("value", ""));
    expect(calls("save_market_data_settings")[0][1]).toEqual({ mode: "real", providerId: "databento", apiKey: "k1" });
    expect(within(card()).getByRole("option", { name: "Databento — CME-Futures" })).toBeTruthy();
    expect(useDomainStore.getState().revisions.trading).toBe(before.trading + 1);
    // A listed provider with its key stored is connected: no warning that nothing is.
    within(card()).getByText("REAL");
    expect(within(card()).queryByText(/weiterhin ESTIMATED-Daten/)).toBeNull();

    fireEvent.click(within(card()).getByRole("button", { name: "Estimated Mode" }));
    fireEvent.click(within(card()).getByRole("button", { name: "Speichern" }));
    await waitFor(() => expect(calls("save_market_data_settings")).toHaveLength(2));
    expect(calls("save_market_data_settings")[1][1]).toEqual({ mode: "estimated", providerId: null, apiKey: null });
  });

  it("shows a failed save as an error badge", async () => {
    const { answers } = marketData({ mode: "real", providerId: "databento", hasApiKey: true });
    renderSettings(
      {
        ...answers,
        save_market_data_settings: () => {
          throw "Ungültiger Modus (erlaubt: estimated, real).";
        },
      },
      { category: "integrations" },
    );
    await waitFor(() => within(card()).getByText("REAL"));
    fireEvent.click(within(card()).getByRole("button", { name: "Speichern" }));
    expect(await within(card()).findByText("Ungültiger Modus (erlaubt: estimated, real).")).toBeTruthy();
  });
});
