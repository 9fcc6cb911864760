import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useChatStore } from "../../client/chat/chatStore";
import type { OpenRun, PendingAction } from "../../client/chatTypes";
import { useSessionStore } from "../../client/sessionStore";
import { useVoiceActionsStore, type VoiceActions } from "../../client/voice/voiceStores";
import { installFakeTransport } from "../../testing/fakeTransport";
import { ConfirmationCard } from "./ConfirmationCard";
import { OpenRunsPanel } from "./OpenRunsPanel";
import { registerChatTexts } from "./texts/registerChatTexts";

registerChatTexts();

const chatStart = useChatStore.getState();
const sessionStart = useSessionStore.getState();
const actionsStart = useVoiceActionsStore.getState();

const held: PendingAction = {
  runId: "run-1",
  callId: "c1",
  tool: "document_delete",
  summary: "Löscht ein hinterlegtes Dokument samt Original und Fundstellen.",
  arguments: { id: "abc" },
  risk: "high",
  details: { versions: 2, files: ["Angebot.md", "Angebot alt.md"] },
};

const run = (runId: string, extra: Partial<OpenRun> = {}): OpenRun => ({
  runId,
  prompt: `Aufgabe ${runId}`,
  status: "awaiting_confirmation",
  pending: [held],
  unresolvedEffect: null,
  completedEffects: 0,
  ...extra,
});

let resumeRun: ReturnType<typeof vi.fn>;
beforeEach(() => {
  useChatStore.setState(chatStart, true);
  useSessionStore.setState(sessionStart, true);
  useVoiceActionsStore.setState(actionsStart, true);
  resumeRun = vi.fn(async () => {});
  useVoiceActionsStore.getState().setActions({ resumeRun } as unknown as VoiceActions);
});

describe("the open tasks", () => {
  it("belong to the signed-in account and are continued or put aside", async () => {
    const runs = [run("run-1", { completedEffects: 2 }), run("run-2", { pending: [], unresolvedEffect: "invoice_create" })];
    const back = installFakeTransport({ agent_open_runs: () => runs });
    const { rerender } = render(<OpenRunsPanel />);
    expect(back.invoke).not.toHaveBeenCalled();

    useSessionStore.setState({ email: "olga@example.test" });
    rerender(<OpenRunsPanel />);
    expect(await screen.findByText("„Aufgabe run-1“")).toBeTruthy();
    expect(screen.getAllByText("Offene Aufgabe")).toHaveLength(2);
    expect(screen.getByText("Wartet auf eine Freigabe.")).toBeTruthy();
    expect(screen.getByText("2 Schritte sind bereits erledigt und bleiben bestehen.")).toBeTruthy();
    expect(screen.getByText("Ausgang unklar bei „Rechnung anlegen“ — beim Fortsetzen wird nachgesehen.")).toBeTruthy();

    await userEvent.click(screen.getAllByRole("button", { name: "Nicht jetzt" })[1]);
    expect(screen.queryByText("„Aufgabe run-2“")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Fortsetzen" }));
    expect(resumeRun).toHaveBeenCalledWith("run-1");

    useChatStore.getState().startStreaming();
    expect(await screen.findByRole("button", { name: "Wird fortgesetzt …" })).toHaveProperty("disabled", true);
    runs.splice(0, 1);
    useChatStore.getState().finishStreaming();
    await waitFor(() => expect(screen.queryByText("„Aufgabe run-1“")).toBeNull());
    // Put aside until the account changes.
    expect(screen.queryByText("„Aufgabe run-2“")).toBeNull();
    useSessionStore.setState({ email: "otto@example.test" });
    rerender(<OpenRunsPanel />);
    expect(await screen.findByText("„Aufgabe run-2“")).toBeTruthy();
  });

  it("shows a run begun before a reload as running until it is over, then the answer it stored", async () => {
    let runs = [run("run-4", { status: "running", pending: [], running: true })];
    const back = installFakeTransport({
      agent_open_runs: () => runs,
      get_conversation_messages: () => [{ id: 9, role: "assistant", content: "Erledigt.", createdAt: "2026-12-30 10:00:00" }],
    });
    useChatStore.setState({ activeConversationId: 5 });
    useSessionStore.setState({ email: "olga@example.test" });
    render(<OpenRunsPanel />);
    expect(await screen.findByText("Läuft gerade — das Ergebnis erscheint hier von selbst.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Fortsetzen" })).toHaveProperty("disabled", true);

    runs = [];
    await waitFor(() => expect(screen.queryByText("„Aufgabe run-4“")).toBeNull(), { timeout: 4000 });
    await waitFor(() => expect(useChatStore.getState().messages.map((message) => message.content)).toEqual(["Erledigt."]));
    expect(back.invoke.mock.calls.filter(([name]) => name === "get_conversation_messages")).toEqual([["get_conversation_messages", { conversationId: 5 }]]);
  });

  it("keeps only the latest load and offers another after a failure", async () => {
    let answer: (runs: OpenRun[]) => void = () => {};
    let calls = 0;
    installFakeTransport({
      agent_open_runs: () => {
        calls += 1;
        if (calls === 1) return new Promise<OpenRun[]>((resolve) => (answer = resolve));
        if (calls === 2) throw { message: "kaputt" };
        return [run("run-3")];
      },
    });
    useSessionStore.setState({ email: "olga@example.test" });
    render(<OpenRunsPanel />);
    await act(async () => useChatStore.getState().startStreaming());
    await act(async () => useChatStore.getState().finishStreaming());
    expect(
      await screen.findByText(
        "Offene Aufgaben konnten nicht geladen werden. Falls eine Aufgabe unterbrochen wurde, bitte nicht neu eintippen — das wäre eine zweite Aufgabe.",
      ),
    ).toBeTruthy();
    answer([run("stale")]);
    await userEvent.click(screen.getByRole("button", { name: "Erneut versuchen" }));
    expect(await screen.findByText("„Aufgabe run-3“")).toBeTruthy();
    expect(screen.queryByText("„Aufgabe stale“")).toBeNull();
  });
});

describe("the confirmation card", () => {
  it("shows what a deletion takes along and turns a note into a change", async () => {
    const approve = vi.fn();
    const revise = vi.fn();
    render(<ConfirmationCard action={held} onApprove={approve} onRevise={revise} onDecline={vi.fn()} />);
    expect(screen.getByText("Versionen")).toBeTruthy();
    expect(screen.getByText("Angebot.md, Angebot alt.md")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Ausführen" }));
    expect(approve).toHaveBeenCalled();
    await userEvent.type(screen.getByLabelText("Änderungswunsch"), "nur die alte");
    expect(screen.getByText("Mit einer Ergänzung wird nichts freigegeben — der Vorschlag kommt geändert zurück.")).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Ändern" }));
    expect(revise).toHaveBeenCalledWith("nur die alte");
    expect(screen.getByRole("button", { name: "Nicht ausführen" })).toBeTruthy();
  });

  it("names a goal proposal in plain words: the tool, the risk, German labels, money and dates", () => {
    const goal: PendingAction = {
      ...held,
      tool: "goal_create",
      summary: "Legt ein Geschäftsziel an.",
      arguments: { title: "Umsatz 2027", target_value: 60000, deadline: "2027-12-31", rounds: 2 },
      risk: "medium",
      details: null,
    };
    const { container } = render(<ConfirmationCard action={goal} onApprove={vi.fn()} onRevise={vi.fn()} onDecline={vi.fn()} />);
    const text = (container.textContent ?? "").replaceAll("\u00a0", " ");
    expect(text).toContain("Ziel anlegen");
    expect(text).toContain("Risiko: mittel");
    const rows = [...container.querySelectorAll(".mv-confirm__arguments div")].map((row) => (row.textContent ?? "").replaceAll("\u00a0", " "));
    expect(rows).toEqual(["TitelUmsatz 2027", "Zielwert60.000,00 €", "Frist31.12.2027", "Weitere Angabe2"]);
    for (const key of ["goal_create", "target_value", "deadline", "medium", "2027-12-31"]) expect(text).not.toContain(key);
  });

  it("names the setting a proposal changes as the settings page does", () => {
    const setting: PendingAction = { ...held, tool: "preferences_write", arguments: { key: "minimize_to_tray", value: "nein" }, details: null };
    const { container } = render(<ConfirmationCard action={setting} onApprove={vi.fn()} onRevise={vi.fn()} onDecline={vi.fn()} />);
    const rows = [...container.querySelectorAll(".mv-confirm__arguments div")].map((row) => row.textContent);
    expect(rows).toEqual(["EinstellungBeim Schließen ins Tray minimieren", "Wertnein"]);
  });
});
