import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeTransport } from "../../../testing/fakeTransport";
import { resetStores } from "../../../testing/resetStores";
import { registerBrainTexts } from "../texts/registerBrainTexts";
import { GraphTab } from "./GraphTab";
import type { BrainNode, HubSummary } from "./graphTypes";

registerBrainTexts();
afterEach(resetStores);

const hub = (id: string, label: string, branch: HubSummary["branch"], count: number, referenced: boolean): HubSummary => ({
  id,
  label,
  branch,
  count,
  referenced,
});

const hubs = [hub("people", "Personen", "user", 1, false), hub("payouts", "Auszahlungen", "business", 2, true)];

const node = (id: string, label: string, editable: boolean): BrainNode => ({
  id,
  hub: "people",
  cluster: "Kunde",
  nodeType: "Kunde",
  label,
  summary: null,
  refTable: editable ? null : "payouts",
  refId: editable ? null : id,
  status: "active",
  confidenceClass: editable ? "user_confirmed" : "system_observed",
  createdAt: null,
  updatedAt: null,
  editable,
});

describe("the knowledge graph tab", () => {
  it("says that the graph needs a signed-in account", async () => {
    installFakeTransport({ brain_list_hubs: () => null });
    render(<GraphTab />);
    expect(await screen.findByText(/Bitte melde dich an/)).toBeTruthy();
  });

  it("lists a hub's nodes and stores knowledge in the chosen hub as a confirmed fact", async () => {
    const bridge = installFakeTransport({
      brain_list_hubs: () => hubs,
      brain_list_hypotheses: () => [],
      brain_list_clusters: () => [],
      brain_list_nodes: () => [node("n1", "Frau Weber", true)],
      brain_create_node: () => true,
    });
    render(<GraphTab />);
    const store = await screen.findByRole("form", { name: "Wissen speichern" });
    fireEvent.change(within(store).getByLabelText("Hub"), { target: { value: "people" } });
    fireEvent.change(within(store).getByLabelText("Bezeichnung"), { target: { value: "  Kunde seit 2020 " } });
    fireEvent.click(within(store).getByRole("button", { name: "Speichern" }));
    expect(await within(store).findByText("Gespeichert.")).toBeTruthy();
    expect(bridge.invoke).toHaveBeenCalledWith("brain_create_node", {
      hub: "people",
      nodeType: "Fact",
      label: "Kunde seit 2020",
      summary: null,
      confidenceClass: "user_confirmed",
    });

    fireEvent.click(screen.getByRole("button", { name: /Personen/ }));
    expect(await screen.findByText("Frau Weber")).toBeTruthy();
    expect(bridge.invoke).toHaveBeenCalledWith("brain_list_nodes", { hub: "people", cluster: null, limit: 500, offset: 0 });
  });

  it("shows a mirrored entry as belonging to its own area and a refused write's text", async () => {
    installFakeTransport({
      brain_list_hubs: () => hubs,
      brain_list_hypotheses: () => [],
      brain_list_clusters: () => [],
      brain_list_nodes: () => [node("p1", "Auszahlung März", false)],
      brain_create_node: () => {
        throw { message: "Das sieht aus wie ein Zugangsschlüssel oder Passwort." };
      },
    });
    render(<GraphTab />);
    const store = await screen.findByRole("form", { name: "Wissen speichern" });
    fireEvent.change(within(store).getByLabelText("Bezeichnung"), { target: { value: "sk_live_1" } });
    fireEvent.click(within(store).getByRole("button", { name: "Speichern" }));
    expect(await within(store).findByText("Das sieht aus wie ein Zugangsschlüssel oder Passwort.")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: /Auszahlungen/ }));
    fireEvent.click(await screen.findByText("Auszahlung März"));
    await waitFor(() => expect(screen.getByText(/gehört zu einem anderen Bereich \(payouts\)/)).toBeTruthy());
    expect(screen.queryByRole("button", { name: "Löschen" })).toBeNull();
  });
});
