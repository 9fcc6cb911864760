import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../../../testing/fakeTransport";
import { pagedAnswer } from "../../../testing/pagedAnswer";
import { resetStores } from "../../../testing/resetStores";
import { registerBrainTexts } from "../texts/registerBrainTexts";
import { GraphTab } from "./GraphTab";
import type { BrainNode, HubSummary } from "./graphTypes";

registerBrainTexts();
afterEach(() => {
  vi.useRealTimers();
  resetStores();
});

const hubs: HubSummary[] = [
  { id: "people", label: "Personen", branch: "user", count: 2, referenced: false },
  { id: "payouts", label: "Auszahlungen", branch: "business", count: 1200, referenced: true },
];

const node = (id: string, label: string): BrainNode => ({
  id,
  hub: "people",
  cluster: null,
  nodeType: "Person",
  label,
  summary: null,
  refTable: null,
  refId: null,
  status: "active",
  confidenceClass: "user_confirmed",
  createdAt: "2026-12-01T09:30:00Z",
  updatedAt: null,
  editable: true,
});

const graph = (extra: Record<string, (args: Record<string, unknown>) => unknown> = {}) =>
  installFakeTransport({
    brain_list_hubs: () => hubs,
    brain_list_hypotheses: () => [],
    brain_list_clusters: () => [],
    brain_list_nodes: pagedAnswer([node("n1", "Frau Weber"), node("n2", "Herr Kaya")]),
    brain_node_relationships: () => [
      { edgeId: "e1", relationType: "WORKS_FOR", direction: "in", otherNodeId: "n9", otherLabel: "Weber GmbH", otherNodeType: "Firma", otherHub: "people", confidenceClass: "user_confirmed" },
    ],
    brain_unlink_nodes: () => true,
    brain_supersede_node: () => true,
    brain_search: () => [node("n7", "Weber GmbH <i>neu</i>")],
    ...extra,
  });

const show = () =>
  render(
    <MemoryRouter>
      <GraphTab />
    </MemoryRouter>,
  );

const openPeopleAsList = async () => {
  fireEvent.click(await screen.findByRole("button", { name: "Liste" }));
  fireEvent.click(screen.getByRole("button", { name: /^Personen/ }));
  fireEvent.click(await screen.findByRole("button", { name: "Frau Weber" }));
  return screen.findByRole("region", { name: "Frau Weber" });
};

describe("the network explorer", () => {
  it("says that the brain lives in the cloud account when nobody is signed in", async () => {
    installFakeTransport({ brain_list_hubs: () => null, brain_list_hypotheses: () => null });
    show();
    expect(await screen.findByText("Das Gehirn liegt in deinem Konto in der Cloud. Melde dich an, um es zu sehen.")).toBeTruthy();
  });

  it("counts the entries in German and walks into a hub without clusters straight to its nodes", async () => {
    graph();
    show();
    expect(await screen.findByText(/^1\.202 Einträge in 2 Bereichen/)).toBeTruthy();
    const panel = await openPeopleAsList();
    expect(screen.getByText(/ · 2 sichtbar · 0 fps$/)).toBeTruthy();
    expect(within(panel).getByText("01.12.2026, 09:30")).toBeTruthy();
  });

  it("unlinks an incoming relation from the other node, and offers no correction while the label is unchanged", async () => {
    const bridge = graph();
    show();
    const panel = await openPeopleAsList();
    const correct = within(panel).getByRole("button", { name: "Korrigieren (mit Verlauf)" }) as HTMLButtonElement;
    expect(correct.disabled).toBe(true);
    fireEvent.click(await within(panel).findByRole("button", { name: "lösen" }));
    await waitFor(() =>
      expect(bridge.invoke).toHaveBeenCalledWith("brain_unlink_nodes", { fromNodeId: "n9", toNodeId: "n1", relationType: "WORKS_FOR" }),
    );
    fireEvent.change(within(panel).getByLabelText("Bezeichnung"), { target: { value: "  Frau Dr. Weber " } });
    expect(correct.disabled).toBe(false);
    fireEvent.click(correct);
    await waitFor(() =>
      expect(bridge.invoke).toHaveBeenCalledWith("brain_supersede_node", { nodeId: "n1", label: "Frau Dr. Weber", summary: null }),
    );
  });

  it("pages a long hub, reads the page shown again after a write, and starts another hub at its first page", async () => {
    const many = Array.from({ length: 45 }, (_, i) => node(`p${i}`, `Person ${i}`));
    const bridge = graph({ brain_list_nodes: pagedAnswer(many) });
    show();
    fireEvent.click(await screen.findByRole("button", { name: "Liste" }));
    fireEvent.click(screen.getByRole("button", { name: /^Personen/ }));
    await screen.findByText("1–20 von 45");
    expect(bridge.invoke).toHaveBeenCalledWith("brain_list_nodes", { hub: "people", cluster: null, offset: 0, limit: 20 });
    fireEvent.click(screen.getByRole("button", { name: "Weiter" }));
    await screen.findByText("21–40 von 45");
    expect(screen.getByRole("button", { name: "Person 20" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Person 19" })).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Person 21" }));
    const panel = await screen.findByRole("region", { name: "Person 21" });
    fireEvent.click(await within(panel).findByRole("button", { name: "lösen" }));
    const nodeReads = () => bridge.invoke.mock.calls.filter(([name]) => name === "brain_list_nodes").map(([, args]) => args);
    await waitFor(() => expect(nodeReads()).toHaveLength(3));
    expect(nodeReads()[2]).toEqual({ hub: "people", cluster: null, offset: 20, limit: 20 });
    expect(screen.getByText("21–40 von 45")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: /^Auszahlungen/ }));
    await waitFor(() => expect(bridge.invoke).toHaveBeenLastCalledWith("brain_list_nodes", { hub: "payouts", cluster: null, offset: 0, limit: 20 }));
  });

  it("searches the whole brain 220 ms after the last key, from two characters, and shows labels as text", async () => {
    const bridge = graph();
    show();
    fireEvent.click(await screen.findByRole("button", { name: "Liste" }));
    vi.useFakeTimers();
    const field = screen.getByLabelText("Im ganzen Gehirn suchen");
    fireEvent.change(field, { target: { value: "W" } });
    fireEvent.change(field, { target: { value: "We" } });
    act(() => void vi.advanceTimersByTime(200));
    expect(bridge.invoke).not.toHaveBeenCalledWith("brain_search", expect.anything());
    fireEvent.change(field, { target: { value: "Web" } });
    await act(async () => void vi.advanceTimersByTime(220));
    expect(bridge.invoke).toHaveBeenCalledTimes(3);
    expect(bridge.invoke).toHaveBeenLastCalledWith("brain_search", { query: "Web", limit: 60 });
    vi.useRealTimers();
    const results = await screen.findByRole("region", { name: "Treffer" });
    expect(within(results).getByRole("button", { name: "Weber GmbH <i>neu</i>" })).toBeTruthy();
    expect(results.querySelector("i")).toBeNull();
  });
});
