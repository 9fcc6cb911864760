import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeTransport } from "../../../testing/fakeTransport";
import { resetStores } from "../../../testing/resetStores";
import type { BrainConstellation, BrainNode, HubSummary } from "../graph/graphTypes";
import { registerBrainTexts } from "../texts/registerBrainTexts";
import { diamondFillRatio } from "./brainDiamondLayout";
import { DiamondTab } from "./DiamondTab";

registerBrainTexts();
afterEach(resetStores);

const hub = (id: string, label: string, count: number, branch: HubSummary["branch"] = "user"): HubSummary => ({ id, label, count, branch, referenced: false });
const node = (id: string, hubId: string, label: string, extra: Partial<BrainNode> = {}): BrainNode => ({
  id,
  hub: hubId,
  cluster: null,
  nodeType: "Fact",
  label,
  summary: null,
  refTable: null,
  refId: null,
  status: "active",
  confidenceClass: "user_confirmed",
  createdAt: "2026-03-04T10:00:00Z",
  updatedAt: null,
  editable: true,
  ...extra,
});

const graph: BrainConstellation = {
  total: 1234,
  hubs: [hub("knowledge", "Wissen", 30), hub("people", "Personen", 2), hub("relationships", "Beziehungen", 5), hub("goals", "Ziele", 0, "business")],
  nodes: [
    node("k1", "knowledge", "Kunde Weber zahlt spät"),
    node("k2", "knowledge", "Weber mag Rabatte", { confidenceClass: "hypothesis" }),
    node("p1", "people", "Frau Weber"),
    node("b1", "people", "Buchung 17", { editable: false, refTable: "banking_transactions" }),
  ],
  edges: [{ id: "e1", from: "k1", to: "p1", relationType: "RELATED_TO", confidenceClass: "user_confirmed" }],
};

function show(answers: Parameters<typeof installFakeTransport>[0]) {
  const bridge = installFakeTransport(answers);
  render(
    <MemoryRouter>
      <DiamondTab />
    </MemoryRouter>,
  );
  return bridge;
}

describe("the brain view", () => {
  it("says that the brain lives in the cloud account when nobody is signed in", async () => {
    show({ brain_constellation: () => null });
    expect(await screen.findByText("Das Gehirn lebt in deinem Cloud-Konto. Melde dich an, dann wächst es hier sichtbar mit.")).toBeTruthy();
  });

  it("shows a failure with its text and tries again", async () => {
    let fail = true;
    show({ brain_constellation: () => (fail ? Promise.reject("Zeitüberschreitung") : graph) });
    expect(await screen.findByText("Das Gehirn konnte nicht geladen werden.")).toBeTruthy();
    expect(screen.getByText("Zeitüberschreitung")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Erneut versuchen" }));
    expect(await screen.findByText("Wissenspunkte")).toBeTruthy();
  });

  it("shows the figures, the diamond gauge and the search's hits", async () => {
    show({ brain_constellation: () => graph, brain_node_relationships: () => [] });
    const figures = await screen.findByRole("region", { name: "Kennzahlen" });
    expect(within(figures).getByText("Wissenspunkte").nextSibling?.textContent).toBe("1.234");
    expect(within(figures).getByText("Verbindungen").nextSibling?.textContent).toBe("1.239");
    expect(within(figures).getByText("Bereiche").nextSibling?.textContent).toBe("2");
    expect(within(figures).getByText(`${Math.round(100 * diamondFillRatio(1234))} %`)).toBeTruthy();
    expect(within(figures).getByText("Das Gehirn hat seine Diamantform erreicht.")).toBeTruthy();

    const search = screen.getByRole("searchbox", { name: "Im Gehirn suchen" });
    fireEvent.change(search, { target: { value: "w" } });
    expect(screen.getByRole("status").textContent).toBe("");
    fireEvent.change(search, { target: { value: " WEBER " } });
    expect(screen.getByText("3 Treffer leuchten auf")).toBeTruthy();
    fireEvent.change(search, { target: { value: "Zebra" } });
    expect(screen.getByText("Nichts gefunden")).toBeTruthy();
  });

  it("shows a hub's count with the note on its newest entries, and an entry with its relationships", async () => {
    const bridge = show({
      brain_constellation: () => graph,
      brain_node_relationships: ({ nodeId }) =>
        nodeId === "k1" ? [{ edgeId: "e1", relationType: "RELATED_TO", direction: "out", otherNodeId: "p1", otherLabel: "Frau Weber", otherNodeType: "Person", otherHub: "people", confidenceClass: "user_confirmed" }] : [],
    });
    const details = await screen.findByRole("region", { name: "Details" });
    expect(within(details).getByText(/Klicke einen Punkt an/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Wissen\s*30/ }));
    expect(within(details).getByText("30 Einträge — die neuesten sind hier gezeichnet.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Personen\s*2/ }));
    expect(within(details).getByText("2 Einträge")).toBeTruthy();
    expect(bridge.invoke).not.toHaveBeenCalledWith("brain_node_relationships", expect.anything());
  });

  it("stores knowledge as a confirmed fact and reloads", async () => {
    let loads = 0;
    const bridge = show({
      brain_constellation: () => {
        loads += 1;
        return { ...graph, nodes: [], total: 0 };
      },
      brain_create_node: () => true,
    });
    expect(await screen.findByText("Noch leer. Speichere rechts dein erstes Wissen — daraus wächst dein Gehirn.")).toBeTruthy();
    expect(screen.getByText("0 %")).toBeTruthy();
    const form = screen.getByRole("form", { name: "Wissen speichern" });
    const submit = within(form).getByRole("button", { name: "Im Gehirn speichern" });
    expect((submit as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(within(form).getByLabelText("Was soll das Gehirn wissen?"), { target: { value: "  Wir liefern nur in der EU  " } });
    fireEvent.change(within(form).getByLabelText("Bereich"), { target: { value: "projects" } });
    fireEvent.click(submit);
    expect(await within(form).findByText("Gespeichert — das Gehirn ist gewachsen.")).toBeTruthy();
    expect(bridge.invoke).toHaveBeenCalledWith("brain_create_node", {
      hub: "projects",
      nodeType: "Fact",
      label: "Wir liefern nur in der EU",
      summary: null,
      confidenceClass: "user_confirmed",
    });
    await waitFor(() => expect(loads).toBe(2));
    expect((within(form).getByLabelText("Was soll das Gehirn wissen?") as HTMLInputElement).value).toBe("");
  });
});
