import { describe, expect, it } from "vitest";
import type { ChatStreamEvent } from "../../client/chatTypes";
import { chatErrorText } from "./chatErrorText";
import { advanceTurn, idleTurn, type TurnEffect, type TurnEvent, type TurnState } from "./chatTurnState";

const done: ChatStreamEvent = { type: "done", messageId: 8, conversationId: 3, contextModules: [] };
const message = (generationId: string, event: ChatStreamEvent, speaking = false): TurnEvent => ({
  type: "message",
  generationId,
  message: event,
  speaking,
});
const token = (generationId: string, content: string, speaking = false) => message(generationId, { type: "token", content }, speaking);

// The state after the events, and every effect they asked for, in order.
function run(events: TurnEvent[], from: TurnState = idleTurn): [TurnState, TurnEffect[]] {
  return events.reduce<[TurnState, TurnEffect[]]>(
    ([state, effects], event) => {
      const [next, more] = advanceTurn(state, event);
      return [next, [...effects, ...more]];
    },
    [from, []],
  );
}

describe("a chat turn's messages", () => {
  it("counts the current turn's messages and ends with the whole answer", () => {
    const [state, effects] = run([
      { type: "started", generationId: "g1" },
      token("g1", "Hallo "),
      message("g1", { type: "token", content: "alt", generationId: "g0" }),
      message("g1", { type: "navigate", route: "/banking", generationId: "g1" }),
      token("g1", "Welt"),
      message("g1", { ...done, contextModules: [{ module: "banking", dataSources: ["konto"] }] }),
    ]);
    expect(effects).toEqual([
      { type: "append", text: "Hallo " },
      { type: "navigate", route: "/banking" },
      { type: "append", text: "Welt" },
      { type: "context", messageId: 8, modules: [{ module: "banking", dataSources: ["konto"] }] },
      { type: "finish", messageId: 8, conversationId: 3, fullText: "Hallo Welt" },
    ]);
    expect(state).toMatchObject({ current: "g1", lastStarted: "g1", answer: "Hallo Welt" });
  });

  it("hands finished sentences to speech, the rest at the end, and a correction drops what was not spoken", () => {
    const speaking = (events: TurnEvent[]) => run([{ type: "started", generationId: "g1" }, ...events])[1].filter((e) => e.type === "speak");
    expect(speaking([token("g1", "Guten Morgen. Heute ", true), token("g1", "kommen zwei Zahlungen", true), message("g1", done, true)])).toEqual([
      { type: "speak", text: "Guten Morgen." },
      { type: "speak", text: "Heute kommen zwei Zahlungen" },
    ]);
    expect(
      speaking([
        token("g1", "Guten Morgen. Falsch", true),
        message("g1", { type: "corrected", content: "Guten Morgen. Richtig.", note: "korrigiert" }, true),
        message("g1", done, true),
      ]),
    ).toEqual([{ type: "speak", text: "Guten Morgen." }]);
    expect(speaking([token("g1", "Guten Morgen. Heute"), message("g1", done)])).toEqual([]);
  });

  it("shows a stopped turn's last words until it ends, and then its stored answer or nothing", () => {
    const stopped = run([{ type: "started", generationId: "g1" }, token("g1", "Ha"), { type: "stopped" }])[0];
    expect(stopped).toMatchObject({ current: null, stopped: "g1" });
    expect(run([token("g1", "llo", true), message("g1", done)], stopped)).toEqual([
      { ...stopped, stopped: null, answer: "Hallo" },
      [
        { type: "append", text: "llo" },
        { type: "showStored", conversationId: 3 },
      ],
    ]);
    expect(run([message("g1", { type: "error", kind: "cancelled" })], stopped)[1]).toEqual([{ type: "dropEmpty" }]);
    const late = [message("g1", { type: "token", content: "llo", generationId: "g1" }), message("g1", { ...done, generationId: "g1" })];
    expect(run([{ type: "started", generationId: "g2" }, ...late], stopped)[1]).toEqual([]);
  });

  it("ends only the turn that ended", () => {
    const [state] = run([{ type: "started", generationId: "g2" }, { type: "ended", generationId: "g1" }]);
    expect(state.current).toBe("g2");
    expect(advanceTurn(state, { type: "ended", generationId: "g2" })[0].current).toBeNull();
  });

  it("reports errors as the user reads them, marking those that may mean the session ended", () => {
    const failure = (kind: string) => run([{ type: "started", generationId: "g1" }, message("g1", { type: "error", kind })])[1];
    expect(failure("cloud_session_expired")).toEqual([
      { type: "fail", shown: chatErrorText("cloud_session_expired"), kind: "cloud_session_expired", sessionEnding: true },
    ]);
    expect(failure("no_model")).toEqual([{ type: "fail", shown: chatErrorText("no_model"), kind: "no_model", sessionEnding: false }]);
  });

  it("passes steps, proposed actions and a run that cannot go on to the screen", () => {
    const step = { tool: "list_invoices", status: "ok", message: "3 Rechnungen", evidence: null, replayed: false };
    const action = { runId: "r1", callId: "c1", tool: "send_invoice", summary: "Senden", arguments: { id: 4 }, risk: "money" };
    expect(
      run([
        { type: "started", generationId: "g1" },
        message("g1", { type: "tool_step", ...step }),
        message("g1", { type: "needs_confirmation", ...action, details: null }),
        message("g1", { type: "not_resumable", message: "abgelaufen" }),
      ])[1],
    ).toEqual([
      { type: "step", step },
      { type: "confirm", action },
      { type: "notResumable", message: "abgelaufen" },
    ]);
  });
});
