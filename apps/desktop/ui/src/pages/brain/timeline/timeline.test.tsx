import { fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeTransport } from "../../../testing/fakeTransport";
import { resetStores } from "../../../testing/resetStores";
import { registerBrainTexts } from "../texts/registerBrainTexts";
import { layoutModules, neighboursOf, type ModuleGraph } from "./timelineLayout";
import { TimelineTab } from "./TimelineTab";

registerBrainTexts();
afterEach(resetStores);

const graph = (payouts: number): ModuleGraph => ({
  nodes: [
    { id: "organization", label: "Business", count: 1 },
    { id: "payouts", label: "Payouts", count: payouts },
    { id: "invoices", label: "Rechnungen", count: payouts * 4 },
    { id: "goals", label: "Ziele", count: 0 },
  ],
  edges: [
    { from: "organization", to: "payouts", count: payouts },
    { from: "organization", to: "invoices", count: payouts * 4 },
    { from: "payouts", to: "invoices", count: 1 },
  ],
});

const session = { get_cloud_session_status: () => ({ cloudEnabled: false, authenticated: false, email: null }) };

describe("the timeline", () => {
  it("puts the organisation in the middle and the modules on an ellipse from the top, sized by count", () => {
    const placed = layoutModules(graph(1), 1200, 380);
    expect(placed[0]).toMatchObject({ x: 600, y: 190, radius: 26 });
    expect(placed[1].x).toBeCloseTo(600);
    expect(placed[1].y).toBeCloseTo(190 - 0.33 * 380);
    expect(placed[2].x).toBeCloseTo(600 + 320 * Math.cos(Math.PI / 6));
    expect(placed.slice(1).map((node) => node.radius)).toEqual([9 + 17 * 0.5, 26, 9]);
    expect([...neighboursOf(graph(1), "payouts")].sort()).toEqual(["invoices", "organization", "payouts"]);
  });

  it("shows only the newest range's answer, the totals, and the empty text for a range without data", async () => {
    const answers: ((graph: ModuleGraph) => void)[] = [];
    const bridge = installFakeTransport({
      ...session,
      get_brain_graph: () => new Promise<ModuleGraph>((resolve) => answers.push(resolve)),
    });
    render(
      <MemoryRouter>
        <TimelineTab />
      </MemoryRouter>,
    );
    expect(await screen.findByText("Lade Graph…")).toBeTruthy();
    await screen.findByRole("button", { name: "7T" });
    await new Promise((resolve) => setTimeout(resolve, 0));
    fireEvent.click(screen.getByRole("button", { name: "7T" }));
    fireEvent.click(screen.getByRole("button", { name: "Jetzt" }));
    expect(bridge.invoke).toHaveBeenLastCalledWith("get_brain_graph", { range: "now" });
    answers.at(-1)!(graph(0));
    expect(await screen.findByText("Noch keine verbundenen Daten für den gewählten Zeitraum (Jetzt).")).toBeTruthy();
    answers[0](graph(3));
    fireEvent.click(screen.getByRole("button", { name: "Alle" }));
    answers.at(-1)!(graph(2));
    expect(await screen.findByText(/^Insgesamt 10 verknüpfte Datensätze über 3 Fachbereiche hinweg \(Alle\)\./)).toBeTruthy();
    expect((screen.getByRole("button", { name: /^Ziele/ }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole("button", { name: /^Payouts/ }) as HTMLButtonElement).disabled).toBe(false);
  });
});
