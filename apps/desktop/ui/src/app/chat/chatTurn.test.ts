import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Channel } from "../../client/channel";
import { useChatStore } from "../../client/chat/chatStore";
import type { ChatMessage, ChatStreamEvent } from "../../client/chatTypes";
import { followAccount, useSessionStore } from "../../client/sessionStore";
import type { CloudSessionStatus } from "../../client/types";
import { installFakeTransport } from "../../testing/fakeTransport";
import { frameStatusOf } from "../status/frameStatus";
import { createChatTurn, type ChatTurnCallbacks } from "./useChatTurn";

const chatStart = useChatStore.getState();

interface Turn {
  args: Record<string, unknown>;
  channel: Channel<ChatStreamEvent>;
  finish: () => void;
  fail: (error: unknown) => void;
}

const stored: ChatMessage[] = [
  { id: 7, conversationId: 3, role: "user", content: "Hallo", createdAt: "2026-12-17T10:00:00Z", inputMode: "text" },
  { id: 8, conversationId: 3, role: "assistant", content: "Hallo Welt", createdAt: "2026-12-17T10:00:01Z", inputMode: "text" },
];

const signedIn: CloudSessionStatus = { cloudEnabled: true, authenticated: true, email: "kim@example.test" };
const signedOut: CloudSessionStatus = { cloudEnabled: true, authenticated: false, email: null };

// A back end whose send_message stays open until the test finishes it; each turn's channel is
// handed to the test, which sends the messages by index. `session` is what the session reads
// answer.
function backEnd(session = { status: signedOut }) {
  const turns: Turn[] = [];
  const fake = installFakeTransport({
    get_cloud_session_status: () => session.status,
    send_message: (args) =>
      new Promise((resolve, reject) => {
        turns.push({ args, channel: args.channel as Channel<ChatStreamEvent>, finish: () => resolve(null), fail: reject });
      }),
    cancel_generation: () => true,
    get_conversation_messages: () => stored,
    list_conversations: () => [{ id: 3, title: "Hallo", updatedAt: "2026-12-17 10:00:01" }],
  });
  return { ...fake, turns, session };
}

function controller(overrides: Partial<ChatTurnCallbacks> = {}) {
  const callbacks: ChatTurnCallbacks = { onDone: vi.fn(), module: "chat", onNavigate: vi.fn(), ...overrides };
  return { turn: createChatTurn(() => callbacks), callbacks };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const chat = () => useChatStore.getState();

beforeEach(() => useChatStore.setState(chatStart, true));

describe("the chat turn controller", () => {
  it("shows the user message at once, applies messages in index order and ends with the stored answer", async () => {
    const back = backEnd();
    const { turn, callbacks } = controller();
    const sending = turn.send("  Hallo ");
    expect(chat().messages).toMatchObject([{ id: -1, role: "user", content: "Hallo", conversationId: -1 }]);
    expect(chat().isStreaming).toBe(true);

    const [{ args, channel, finish }] = back.turns;
    expect(args).toMatchObject({ conversationId: null, content: "Hallo", inputMode: "text", module: "chat", resumeRunId: null, confirmations: null });
    const generationId = args.generationId as string;
    channel.receive(0, { type: "token", content: "Hallo", generationId });
    channel.receive(2, { type: "token", content: "!", generationId });
    expect(chat().streamingContent).toBe("Hallo");
    channel.receive(1, { type: "token", content: " Welt", generationId });
    expect(chat().streamingContent).toBe("Hallo Welt!");

    channel.receive(3, { type: "done", messageId: 8, conversationId: 3, contextModules: [{ module: "memory", dataSources: ["x"] }], generationId });
    finish();
    await sending;
    await settle();
    expect(chat()).toMatchObject({ isStreaming: false, streamingContent: null, activeConversationId: 3, messages: stored });
    expect(chat().contextByMessageId[8]).toEqual([{ module: "memory", dataSources: ["x"] }]);
    expect(chat().conversations).toHaveLength(1);
    expect(callbacks.onDone).toHaveBeenCalledWith(8, "Hallo Welt!");
  });

  it("ignores another turn's tokens but takes a message without a generation id", async () => {
    const back = backEnd();
    const { turn } = controller();
    const sending = turn.send("Hallo");
    const [{ args, channel, finish }] = back.turns;
    channel.receive(0, { type: "token", content: "fremd", generationId: "another-turn" });
    channel.receive(1, { type: "token", content: "eigen" });
    channel.receive(2, { type: "token", content: "!", generationId: args.generationId });
    expect(chat().streamingContent).toBe("eigen!");
    channel.receive(3, { type: "error", kind: "network", generationId: args.generationId });
    finish();
    await sending;
  });

  it.each([
    ["no_api_key", "Kein OpenAI-API-Schlüssel hinterlegt. Füge einen in Einstellungen → KI-Anbieter hinzu."],
    ["local_unavailable", "Das lokale KI-Modell ist momentan nicht verfügbar."],
    ["answer_timeout", "Die Antwort wurde nicht innerhalb der maximalen Zeit abgeschlossen."],
    ["cancelled", "Unerwarteter Fehler. Bitte versuche es erneut."],
    ["something_new", "Unerwarteter Fehler. Bitte versuche es erneut."],
  ])("shows the German text for the error kind %s and ends the turn", async (kind, text) => {
    const back = backEnd();
    const { turn } = controller();
    const sending = turn.send("Hallo");
    const [{ args, channel, finish }] = back.turns;
    channel.receive(0, { type: "token", content: "Hal", generationId: args.generationId });
    channel.receive(1, { type: "error", kind, message: "provider said something internal", generationId: args.generationId });
    finish();
    await sending;
    expect(chat()).toMatchObject({ errorMessage: text, errorKind: kind, isStreaming: false, streamingContent: null });
  });

  it.each([
    ["unknown", "Dieser Vorgang ist auf diesem Gerät nicht bekannt. Bitte die Aufgabe neu stellen.", "Dieser Vorgang ist auf diesem Gerät nicht bekannt. Bitte die Aufgabe neu stellen."],
    ["unknown", "  ", "Unerwarteter Fehler. Bitte versuche es erneut."],
    ["unknown", undefined, "Unerwarteter Fehler. Bitte versuche es erneut."],
    ["cloud_auth_required", "Bitte melde dich an, um Mirevast zu nutzen.", "Bitte melde dich an, um Mirevast zu nutzen."],
  ])("shows the message an error of kind %s carries for the user (%j)", async (kind, message, text) => {
    const back = backEnd();
    const { turn } = controller();
    const sending = turn.send("", "text", { runId: "run-1", confirmations: [] });
    const [{ args, channel, finish }] = back.turns;
    channel.receive(0, { type: "error", kind, message, generationId: args.generationId });
    finish();
    await sending;
    expect(chat()).toMatchObject({ errorMessage: text, errorKind: kind, isStreaming: false });
  });

  it("reports a failed command as the unknown error, without a kind, and one that found no cloud as the cloud's", async () => {
    const back = backEnd();
    const { turn } = controller();
    const sending = turn.send("Hallo");
    back.turns[0].fail({ message: "database locked" });
    await sending;
    expect(chat()).toMatchObject({ errorMessage: "Unerwarteter Fehler. Bitte versuche es erneut.", errorKind: null, isStreaming: false });
    expect(chat().errorSeq).toBe(1);

    const again = turn.send("Hallo");
    back.turns[1].fail({ message: "Das Konto konnte nicht eindeutig bestimmt werden (Cloud nicht erreichbar. Bitte versuche es später erneut.)." });
    await again;
    expect(chat()).toMatchObject({ errorMessage: "Mirevast Cloud ist gerade nicht erreichbar. Bitte versuche es später erneut.", errorKind: "cloud_unavailable" });
  });

  it.each([
    ["keyring_unusable", "Der Schlüsselbund (Secret Service) ist gesperrt oder verweigert den Zugriff. Entsperre ihn."],
    ["database_damaged", "Die Datenbank /x/kelmaro.db ist beschädigt: … Backup wiederherstellen …"],
    ["disk_full", "Auf dem Datenträger ist kein Speicherplatz mehr frei. Gib Speicherplatz frei und versuche es erneut."],
  ])("shows the text of a failure %s, which says what to do", async (code, text) => {
    const back = backEnd();
    const { turn } = controller();
    const sending = turn.send("Hallo");
    back.turns[0].fail({ message: text, code });
    await sending;
    expect(chat()).toMatchObject({ errorMessage: text, errorKind: null, isStreaming: false });
  });

  it("cancels with the turn's generation id, keeps the partial answer and ignores late tokens of it", async () => {
    const back = backEnd();
    const { turn } = controller();
    void turn.send("Erste Frage");
    const first = back.turns[0];
    first.channel.receive(0, { type: "token", content: "Teil", generationId: first.args.generationId });
    await turn.cancelActiveGeneration();
    expect(back.invoke).toHaveBeenCalledWith("cancel_generation", { generationId: first.args.generationId });
    expect(chat()).toMatchObject({ isStreaming: false, streamingContent: "Teil", errorMessage: null });

    const second = turn.send("Zweite Frage");
    const next = back.turns[1];
    first.channel.receive(1, { type: "token", content: " spät", generationId: first.args.generationId });
    first.finish();
    next.channel.receive(0, { type: "token", content: "Neu", generationId: next.args.generationId });
    expect(chat().streamingContent).toBe("Neu");
    expect(chat().isStreaming).toBe(true);
    next.channel.receive(1, { type: "done", messageId: 8, conversationId: 3, contextModules: [], generationId: next.args.generationId });
    next.finish();
    await second;
  });

  it("hands finished sentences to speech, and a correction drops what was not spoken yet", async () => {
    const back = backEnd();
    const spoken: string[] = [];
    const { turn } = controller({ onSentence: (text) => spoken.push(text) });
    const sending = turn.send("Hallo");
    const [{ args, channel, finish }] = back.turns;
    const generationId = args.generationId;
    channel.receive(0, { type: "token", content: "Erster Satz. Zwei", generationId });
    channel.receive(1, { type: "token", content: "ter Satz", generationId });
    expect(spoken).toEqual(["Erster Satz."]);
    channel.receive(2, { type: "corrected", content: "Richtig ist dies.", note: "korrigiert", generationId });
    expect(chat()).toMatchObject({ streamingContent: "Richtig ist dies.", correctionNote: "korrigiert" });
    channel.receive(3, { type: "done", messageId: 8, conversationId: 3, contextModules: [], generationId });
    finish();
    await sending;
    expect(spoken).toEqual(["Erster Satz."]);
  });

  it("records steps and turns a decision on a proposed action into a resumed turn", async () => {
    const back = backEnd();
    const { turn } = controller();
    const sending = turn.send("Rechnung an Meier");
    const [{ args, channel, finish }] = back.turns;
    const generationId = args.generationId;
    channel.receive(0, { type: "tool_step", tool: "invoice_list", status: "ok", message: "gelesen", evidence: { count: 2 }, replayed: false, generationId });
    const proposal = { runId: "run-1", callId: "call-1", tool: "invoice_create", summary: "Rechnung anlegen", arguments: { customer: "Meier" }, risk: "write" };
    channel.receive(1, { type: "needs_confirmation", ...proposal, generationId });
    channel.receive(2, { type: "done", messageId: 8, conversationId: 3, contextModules: [], generationId });
    finish();
    await sending;
    expect(chat().turnSteps).toHaveLength(1);
    expect(chat().pendingActions).toEqual([proposal]);

    await turn.revisePendingAction("call-1", "   ");
    expect(back.turns).toHaveLength(1);
    expect(chat().pendingActions).toHaveLength(1);

    const deciding = turn.confirmPendingAction("call-1");
    const resumed = back.turns[1];
    expect(resumed.args).toMatchObject({
      conversationId: 3,
      content: "",
      resumeRunId: "run-1",
      confirmations: [{ callId: "call-1", tool: "invoice_create", arguments: { customer: "Meier" }, decision: "approve" }],
    });
    expect(chat().pendingActions).toEqual([]);
    expect(chat().messages.some((message) => message.id === -1)).toBe(false);
    resumed.channel.receive(0, { type: "done", messageId: 9, conversationId: 3, contextModules: [], generationId: resumed.args.generationId });
    resumed.finish();
    await deciding;
  });

  it("keeps the assistant unready after a turn that found no model until a model answers", async () => {
    const back = backEnd();
    const { turn } = controller();
    const island = () => frameStatusOf("ready", "idle", chat().modelUnreachableKind !== null);
    const turnEnding = async (last: Record<string, unknown>) => {
      const sending = turn.send("Hallo");
      const { args, channel, finish } = back.turns.at(-1)!;
      channel.receive(0, { ...last, generationId: args.generationId } as ChatStreamEvent);
      finish();
      await sending;
      await settle();
      return island();
    };
    const done = { type: "done", messageId: 8, conversationId: 3, contextModules: [] };
    expect(await turnEnding({ type: "error", kind: "local_unavailable" })).toBe("unreachable");
    // Another failure says nothing of the model; a new turn that is still on its way neither.
    expect(await turnEnding({ type: "error", kind: "rate_limited" })).toBe("unreachable");
    void turn.send("Hallo");
    expect(island()).toBe("unreachable");
    expect(await turnEnding(done)).toBe("idle");

    // A check of the chosen provider clears what that provider failed, never the hosted service's.
    const checks: [kind: string, after: string][] = [
      ["cloud_unavailable", "unreachable"],
      ["local_unavailable", "idle"],
    ];
    for (const [kind, after] of checks) {
      await turnEnding({ type: "error", kind });
      chat().providerAnswered();
      expect(island(), kind).toBe(after);
      await turnEnding(done);
    }
  });
});

describe("the chat turn and the account", () => {
  let unfollow = () => {};
  beforeEach(() => {
    useSessionStore.setState({ email: null });
    unfollow = followAccount();
  });
  afterEach(() => unfollow());

  it("keeps a turn of the account before off the screen once the chat shows another", async () => {
    const back = backEnd();
    const { turn, callbacks } = controller();
    const sending = turn.send("Hallo");
    const [{ args, channel, finish }] = back.turns;
    const generationId = args.generationId;
    channel.receive(0, { type: "token", content: "Hal", generationId });
    useSessionStore.getState().takeSessionStatus(signedIn);
    const fresh = { accountScope: "cloud:kim@example.test", messages: [], activeConversationId: null, conversations: [], streamingContent: null, isStreaming: false };
    expect(chat()).toMatchObject(fresh);
    channel.receive(1, { type: "token", content: "lo", generationId });
    channel.receive(2, { type: "done", messageId: 8, conversationId: 3, contextModules: [], generationId });
    finish();
    await sending;
    await settle();
    expect(chat()).toMatchObject(fresh);
    expect(callbacks.onDone).not.toHaveBeenCalled();
  });

  it.each([
    ["deleted meanwhile", null, "local"],
    ["the session ended unseen", "kim@example.test", "local"],
  ])("leaves a conversation the account no longer has (%s) and sends what was typed into a new one", async (_, email, scope) => {
    useSessionStore.getState().takeSessionStatus(email === null ? signedOut : signedIn);
    const back = backEnd();
    const { turn } = controller();
    chat().setActiveConversation(3);
    const sending = turn.send("Umsatzsteuer im März?");
    back.turns[0].fail({ message: "Diese Unterhaltung gibt es nicht (mehr).", code: "conversation_missing" });
    await sending;
    expect(chat()).toMatchObject({ accountScope: scope, activeConversationId: null, errorMessage: "Diese Unterhaltung gibt es nicht (mehr).", isStreaming: false });
    expect(chat().messages).toMatchObject([{ id: -1, role: "user", content: "Umsatzsteuer im März?" }]);

    // "Erneut versuchen" sends the same text again, shown once.
    void turn.send("Umsatzsteuer im März?");
    expect(back.turns[1].args.conversationId).toBeNull();
    expect(chat().messages).toHaveLength(1);
  });

  it("follows a session the cloud ended into the account now in use, and says why the thread left", async () => {
    useSessionStore.getState().takeSessionStatus(signedIn);
    const back = backEnd({ status: signedIn });
    const { turn } = controller();
    chat().setActiveConversation(5);
    chat().setMessages([{ id: 50, conversationId: 5, role: "user", content: "Vertraulich", createdAt: "2026-12-17T10:00:00Z", inputMode: "text" }]);
    const sending = turn.send("Noch eine Frage");
    const [{ args, channel, finish }] = back.turns;
    const text = "Deine Sitzung ist abgelaufen. Bitte melde dich erneut an.";
    back.session.status = signedOut;
    channel.receive(0, { type: "error", kind: "cloud_session_expired", message: text, generationId: args.generationId });
    finish();
    await sending;
    await settle();
    expect(chat()).toMatchObject({ accountScope: "local", activeConversationId: null, messages: [], errorMessage: text });
  });

  // The account changed behind the page: the back end answered in a new conversation of the
  // account now in use, whether the page heard of the change before the answer or not.
  it.each([
    ["before the answer", true],
    ["after the answer", false],
  ])("follows an answer given in a new conversation of another account (heard %s)", async (_, heardFirst) => {
    const back = backEnd({ status: signedIn });
    const { turn, callbacks } = controller();
    chat().setActiveConversation(5);
    const sending = turn.send("Und jetzt?");
    const [{ args, channel, finish }] = back.turns;
    expect(args.conversationId).toBe(5);
    if (heardFirst) await useSessionStore.getState().recheckSession();
    channel.receive(0, { type: "token", content: "Hallo Welt", generationId: args.generationId });
    channel.receive(1, { type: "done", messageId: 8, conversationId: 3, contextModules: [], generationId: args.generationId });
    finish();
    await sending;
    await settle();
    await settle();
    expect(chat()).toMatchObject({ accountScope: "cloud:kim@example.test", activeConversationId: 3, messages: stored, isStreaming: false, errorMessage: null });
    expect(vi.mocked(callbacks.onDone).mock.calls.map(([messageId]) => messageId)).toEqual([8]);
  });
});
