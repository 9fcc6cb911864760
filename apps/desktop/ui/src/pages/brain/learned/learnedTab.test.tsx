import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeTransport } from "../../../testing/fakeTransport";
import { resetStores } from "../../../testing/resetStores";
import { registerBrainTexts } from "../texts/registerBrainTexts";
import { decisionsFor, type Learning } from "./learnedApi";
import { LearnedTab } from "./LearnedTab";

registerBrainTexts();
afterEach(resetStores);

const learning = (id: number, status: string, evidenceCount: number): Learning => ({
  id,
  sourceClass: "owner_statement",
  status,
  subject: `Anrede ${id}`,
  proposal: "Max",
  evidenceCount,
});

describe("the learned view", () => {
  it("says that nothing was learned yet", async () => {
    installFakeTransport({ list_learning: () => [] });
    render(<LearnedTab />);
    expect(await screen.findByText(/^Noch nichts gelernt\. Was MIREVAST an Ihnen bemerkt/)).toBeTruthy();
  });

  it("shows a subject key as its kind and label in words", async () => {
    installFakeTransport({ list_learning: () => [{ ...learning(1, "confirmed", 1), subject: "preference:bevorzugte-anrede" }, { ...learning(2, "candidate", 1), subject: "fact:geschäft" }] });
    render(<LearnedTab />);
    expect(await screen.findByText("Vorliebe: Bevorzugte anrede")).toBeTruthy();
    expect(screen.getByText("Fakt: Geschäft")).toBeTruthy();
    expect(screen.queryByText(/preference:/)).toBeNull();
  });

  it("explains each pattern by its status and counts observations in German", async () => {
    installFakeTransport({
      list_learning: () => [learning(1, "confirmed", 1), learning(2, "candidate", 1), learning(3, "candidate", 3), learning(4, "active", 4)],
    });
    render(<LearnedTab />);
    expect(await screen.findByText("Wird angewendet.")).toBeTruthy();
    expect(screen.getByText("1 Beobachtung bisher. Wird noch für nichts verwendet.")).toBeTruthy();
    expect(screen.getByText("3 Beobachtungen bisher. Wird noch für nichts verwendet.")).toBeTruthy();
    expect(screen.getByText("Nach 4 Beobachtungen — eine Vermutung, keine Tatsache.")).toBeTruthy();
    expect(screen.getAllByText("Von dir gesagt")).toHaveLength(4);
  });

  it("shows the evidence as one line per occasion, and forgets a confirmed pattern, then reloads", async () => {
    let forgotten = false;
    const bridge = installFakeTransport({
      list_learning: () => (forgotten ? [] : [learning(7, "confirmed", 1)]),
      learning_evidence: () => ({
        evidence: [{ id: 1, observedAt: "2026-12-19T10:15:42Z", sourceClass: "owner_statement", observed: "Nenn mich <b>Max</b>." }],
      }),
      forget_learning: () => {
        forgotten = true;
        return null;
      },
    });
    render(<LearnedTab />);
    const item = (await screen.findByText("Anrede 7")).closest("li")!;
    expect(within(item).queryByRole("button", { name: "Stimmt" })).toBeNull();
    fireEvent.click(within(item).getByRole("button", { name: "Warum?" }));
    expect(await within(item).findByText("19.12.2026, 10:15 · Von dir gesagt · Nenn mich <b>Max</b>.")).toBeTruthy();
    fireEvent.click(within(item).getByRole("button", { name: "Vergiss das" }));
    await waitFor(() => expect(bridge.invoke).toHaveBeenCalledWith("forget_learning", { id: 7 }));
    expect(await screen.findByText(/^Noch nichts gelernt/)).toBeTruthy();
  });

  it.each([
    ["candidate", ["confirm", "reject"]],
    ["active", ["confirm", "reject"]],
    ["confirmed", ["reject", "forget"]],
    ["rejected", []],
  ])("a %s pattern offers %j", (status, offered) => {
    expect(decisionsFor(status)).toEqual(offered);
  });
});
