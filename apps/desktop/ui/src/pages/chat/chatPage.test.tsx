import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Channel } from "../../client/channel";
import { useChatStore } from "../../client/chat/chatStore";
import type { ChatMessage, Conversation } from "../../client/chatTypes";
import { followAccount, useSessionStore } from "../../client/sessionStore";
import type { SpeechMessage } from "../../client/voice/useSpeechOutput";
import { useSpeechStore, useVoiceActionsStore, type VoiceActions } from "../../client/voice/voiceStores";
import { installFakeTransport } from "../../testing/fakeTransport";
import { ChatPage } from "./ChatPage";

const chatStart = useChatStore.getState();
const actionsStart = useVoiceActionsStore.getState();
const today = new Date().toISOString();

function voiceActions(): VoiceActions {
  return {
    startPushToTalk: vi.fn(),
    stopPushToTalk: vi.fn(),
    cancelPushToTalk: vi.fn(),
    sendText: vi.fn(),
    cancelGeneration: vi.fn(async () => {}),
    resumeRun: vi.fn(async () => {}),
    confirmPendingAction: vi.fn(async () => {}),
    revisePendingAction: vi.fn(async () => {}),
    declinePendingAction: vi.fn(async () => {}),
    stopSpeaking: vi.fn(),
    startLiveVoice: vi.fn(),
    stopLiveVoice: vi.fn(),
  };
}

function backEnd(conversations: Conversation[], more: Parameters<typeof installFakeTransport>[0] = {}) {
  return installFakeTransport({
    list_conversations: () => conversations,
    get_conversation_messages: ({ conversationId }) => [
      { id: 11, conversationId, role: "assistant", content: "Gespeicherte **Antwort**", createdAt: today, inputMode: "text" },
    ],
    rename_conversation: ({ conversationId, title }) => {
      if (title === "Doppelt") throw { message: "Titel schon vergeben" };
      return { ...conversations.find((c) => c.id === conversationId), title };
    },
    delete_conversation: () => null,
    get_provider_settings: () => ({ activeProvider: "ollama" }),
    is_local_backend_test_build: () => false,
    get_wake_word_settings: () => ({ enabled: false }),
    get_tts_settings: () => ({ enabled: true, autoSpeak: false }),
    ...more,
  });
}

function renderPage() {
  render(
    <MemoryRouter initialEntries={["/chat"]}>
      <ChatPage />
    </MemoryRouter>,
  );
}

let actions: VoiceActions;
beforeEach(() => {
  useChatStore.setState(chatStart, true);
  useVoiceActionsStore.setState(actionsStart, true);
  actions = voiceActions();
  useVoiceActionsStore.getState().setActions(actions);
});

describe("the chat page", () => {
  it("shows a failed answer once, names the model server and offers to try again", async () => {
    backEnd([]);
    renderPage();
    await screen.findByPlaceholderText("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)");
    act(() => {
      useChatStore.getState().setMessages([{ id: 1, conversationId: 3, role: "user", content: "Umsatz im Dezember?", createdAt: today, inputMode: "text" }]);
      useChatStore.getState().setError("Das lokale KI-Modell ist momentan nicht verfügbar.", "local_unavailable");
    });
    expect(screen.getAllByText("Das lokale KI-Modell ist momentan nicht verfügbar.")).toHaveLength(1);
    expect(screen.getByText(/Der lokale Modellserver antwortet nicht \(erwartet unter http:\/\/127\.0\.0\.1:11434\)/)).toBeTruthy();
    await userEvent.click(screen.getByRole("button", { name: "Erneut versuchen" }));
    expect(actions.sendText).toHaveBeenCalledWith("Umsatz im Dezember?");
  });

  it("offers to try a failed answer again in the open history, where the conversation then stands", async () => {
    backEnd([]);
    renderPage();
    await userEvent.click(await screen.findByRole("button", { name: "Verlauf & Unterhaltungen" }));
    act(() => {
      useChatStore.getState().setMessages([{ id: 1, conversationId: 3, role: "user", content: "Umsatz im Dezember?", createdAt: today, inputMode: "text" }]);
      useChatStore.getState().setError("Mirevast Cloud ist gerade nicht erreichbar. Bitte versuche es später erneut.", "cloud_unavailable");
    });
    const history = screen.getByRole("complementary", { name: "Verlauf" });
    await userEvent.click(within(history).getByRole("button", { name: "Erneut versuchen" }));
    expect(actions.sendText).toHaveBeenCalledWith("Umsatz im Dezember?");
  });

  it("offers to ask again under an answer that broke off, and only there", async () => {
    backEnd([]);
    renderPage();
    await screen.findByPlaceholderText("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)");
    const question: ChatMessage = { id: 1, conversationId: 3, role: "user", content: "Umsatz im Dezember?", createdAt: today, inputMode: "text" };
    const broken: ChatMessage = { ...question, id: 2, role: "assistant", content: "Im Dezember\n\n_(Diese Antwort wurde unterbrochen und ist unvollständig.)_" };
    act(() => useChatStore.getState().setMessages([question, broken]));
    await userEvent.click(screen.getByRole("button", { name: "Erneut versuchen" }));
    expect(actions.sendText).toHaveBeenCalledWith("Umsatz im Dezember?");

    act(() => useChatStore.getState().setMessages([question, broken, { ...question, id: 3 }, { ...broken, id: 4, content: "Ganz." }]));
    expect(screen.queryByRole("button", { name: "Erneut versuchen" })).toBeNull();
  });

  it("makes no local-mode promise while a signed-in turn goes to the cloud", async () => {
    const bridge = backEnd([], { get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "a@b.test" }) });
    renderPage();
    await waitFor(() => expect(bridge.invoke.mock.calls.some(([name]) => name === "get_cloud_session_status")).toBe(true));
    await screen.findByPlaceholderText("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)");
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.queryByText("Lokaler Modus – deine Gespräche verlassen diesen PC nicht.")).toBeNull();
  });

  it("sends with Enter through the voice actions, keeps Shift+Enter as a new line and stops a running answer", async () => {
    backEnd([]);
    renderPage();
    expect(await screen.findByText("Lokaler Modus – deine Gespräche verlassen diesen PC nicht.")).toBeTruthy();
    const field = screen.getByPlaceholderText("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)");
    await userEvent.type(field, "Zeile{Shift>}{Enter}{/Shift}zwei{Enter}");
    expect(actions.sendText).toHaveBeenCalledWith("Zeile\nzwei");
    expect((field as HTMLTextAreaElement).value).toBe("");

    useChatStore.getState().startStreaming();
    useChatStore.getState().appendStreamToken("Teilantwort");
    expect(await screen.findByText("Teilantwort")).toBeTruthy();
    expect((field as HTMLTextAreaElement).disabled).toBe(true);
    await userEvent.click(screen.getByRole("button", { name: "Antwort stoppen" }));
    expect(actions.cancelGeneration).toHaveBeenCalled();
  });

  it("shows a chat error beside the orb and keeps the input usable", async () => {
    backEnd([]);
    renderPage();
    useChatStore.getState().startStreaming();
    useChatStore.getState().setError("Das lokale KI-Modell ist momentan nicht verfügbar.", "local_unavailable");
    expect((await screen.findAllByText("Das lokale KI-Modell ist momentan nicht verfügbar.")).length).toBeGreaterThan(0);
    const field = screen.getByPlaceholderText("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)") as HTMLTextAreaElement;
    expect(field.disabled).toBe(false);
  });

  it("lists the thread a turn just started instead of saying there are none", async () => {
    const stored: Conversation[] = [];
    backEnd(stored);
    renderPage();
    await userEvent.click(screen.getByRole("button", { name: "Verlauf & Unterhaltungen" }));
    const history = await screen.findByRole("navigation", { name: "Unterhaltungen" });
    await within(history).findByText("Noch keine Unterhaltungen.");
    stored.push({ id: 7, title: "Brot für Köln", updatedAt: today });
    act(() => useChatStore.getState().setActiveConversation(7));
    expect(await within(history).findByText("Brot für Köln")).toBeTruthy();
    expect(within(history).queryByText("Noch keine Unterhaltungen.")).toBeNull();
  });

  it("lists today's conversations, opens one, renames it and deletes it", async () => {
    backEnd([
      { id: 1, title: "Angebot Meier", updatedAt: today },
      { id: 2, title: "Alt", updatedAt: "2020-01-01 10:00:00" },
    ]);
    renderPage();
    await userEvent.click(screen.getByRole("button", { name: "Verlauf & Unterhaltungen" }));
    const history = await screen.findByRole("navigation", { name: "Unterhaltungen" });
    await within(history).findByText("Angebot Meier");
    expect(within(history).getAllByRole("heading").map((h) => h.textContent)).toEqual(["Heute", "Früher"]);
    expect(within(history).getByText("2 Unterhaltungen")).toBeTruthy();

    await userEvent.click(within(history).getByText("Angebot Meier"));
    await waitFor(() => expect(useChatStore.getState().messages).toHaveLength(1));
    expect(screen.getAllByText("Antwort", { selector: "strong" }).length).toBeGreaterThan(0);

    await userEvent.click(within(history).getByRole("button", { name: "Umbenennen: Angebot Meier" }));
    const titleField = within(history).getByRole("textbox", { name: "Titel der Unterhaltung" });
    await userEvent.clear(titleField);
    await userEvent.type(titleField, "Doppelt{Enter}");
    expect(await within(history).findByText("Titel schon vergeben")).toBeTruthy();
    await userEvent.clear(titleField);
    await userEvent.type(titleField, "  Angebot Meier 2 {Enter}");
    expect(await within(history).findByText("Angebot Meier 2")).toBeTruthy();

    vi.spyOn(window, "confirm").mockReturnValue(true);
    await userEvent.click(within(history).getByRole("button", { name: "Löschen: Angebot Meier 2" }));
    expect(window.confirm).toHaveBeenCalledWith("„Angebot Meier 2“ und alle Nachrichten darin löschen?");
    await waitFor(() => expect(within(history).queryByText("Angebot Meier 2")).toBeNull());
    expect(useChatStore.getState()).toMatchObject({ activeConversationId: null, messages: [] });
    expect(within(history).getByText("1 Unterhaltung")).toBeTruthy();
  });

  it("shows each answer below its question, the last 30 of each", async () => {
    backEnd([]);
    renderPage();
    const exchange = (n: number): ChatMessage[] => [
      { id: 2 * n, conversationId: 1, role: "user", content: `Frage ${n}`, createdAt: today, inputMode: "text" },
      { id: 2 * n + 1, conversationId: 1, role: "assistant", content: `Antwort ${n}`, createdAt: today, inputMode: "text" },
    ];
    act(() => useChatStore.getState().setMessages(Array.from({ length: 31 }, (_, n) => exchange(n + 1)).flat()));
    const thread = await screen.findByRole("region", { name: "Unterhaltung" });
    const shown = [...thread.querySelectorAll(".mv-bubble__body")].map((body) => body.textContent);
    expect(shown).toEqual(Array.from({ length: 30 }, (_, n) => [`Frage ${n + 2}`, `Antwort ${n + 2}`]).flat());
  });

  it("renders raw HTML as text and empties unsafe link addresses", async () => {
    backEnd([]);
    renderPage();
    useChatStore.getState().setMessages([
      { id: 5, conversationId: 1, role: "assistant", content: "<b>fett</b> [klick](javascript:alert(1)) ~~weg~~", createdAt: today, inputMode: "text" },
    ]);
    const bubble = (await screen.findByText("klick")).closest("article") as HTMLElement;
    expect(bubble.querySelector("b")).toBeNull();
    expect(bubble.textContent).toContain("<b>fett</b>");
    expect(within(bubble).getByText("klick").getAttribute("href")).toBe("");
    expect(bubble.querySelector("del")?.textContent).toBe("weg");
  });

  it("reads a stored answer aloud, shows the interrupt button while it speaks and stops it", async () => {
    const channels: Channel<SpeechMessage>[] = [];
    const back = backEnd([], {
      speak_text: ({ channel }) => {
        channels.push(channel as Channel<SpeechMessage>);
        return new Promise(() => {});
      },
      stop_speaking: () => null,
    });
    renderPage();
    useChatStore.getState().setMessages([
      { id: 7, conversationId: 1, role: "assistant", content: "Drei Rechnungen sind offen.", createdAt: today, inputMode: "text" },
      { id: -1, conversationId: 1, role: "assistant", content: "Noch nicht gespeichert", createdAt: today, inputMode: "text" },
    ]);
    const buttons = await screen.findAllByRole("button", { name: "Nachricht vorlesen" });
    // Only the stored answer can be read aloud, once in each column it shows in.
    expect(buttons.every((button) => button.closest("article")?.getAttribute("data-message-id") === "7")).toBe(true);
    await userEvent.click(buttons[0]);
    await waitFor(() => expect(channels).toHaveLength(1));
    expect(back.invoke).toHaveBeenCalledWith("speak_text", expect.objectContaining({ text: "Drei Rechnungen sind offen." }));
    channels[0].receive(0, { type: "speaking", sentence: "Drei Rechnungen sind offen." });
    await userEvent.click(await screen.findByRole("button", { name: "Unterbrechen" }));
    expect(actions.stopSpeaking).toHaveBeenCalled();

    await userEvent.click(screen.getAllByRole("button", { name: "Vorlesen stoppen" })[0]);
    expect(back.invoke).toHaveBeenLastCalledWith("stop_speaking", {});
    expect(useSpeechStore.getState().speakState).toBe("idle");
    expect(screen.queryByRole("button", { name: "Unterbrechen" })).toBeNull();
  });
});

describe("the orb's column", () => {
  // Resize observers as the browser runs them, fired by the test once it has set the sizes.
  const observers: (() => void)[] = [];
  beforeEach(() => {
    observers.length = 0;
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(private readonly notify: () => void) {
          observers.push(() => this.notify());
        }
        observe() {}
        disconnect() {}
      },
    );
  });
  afterEach(() => vi.unstubAllGlobals());

  it("scrolls only while its content is taller than the room it has, whatever the glow paints around it", async () => {
    backEnd([]);
    renderPage();
    await screen.findByText("Lokaler Modus – deine Gespräche verlassen diesen PC nicht.");
    const column = document.querySelector(".mv-chat__centre") as HTMLElement;
    const content = column.querySelector(".mv-chat__stack") as HTMLElement;
    // The glow stands out of the content on every side, as in the browser.
    Object.defineProperty(column, "scrollHeight", { value: 2000 });
    const layOut = (room: number, needed: number) => {
      Object.defineProperty(column, "clientHeight", { configurable: true, value: room });
      content.getBoundingClientRect = () => ({ height: needed }) as DOMRect;
      act(() => observers.forEach((notify) => notify()));
      return column.classList.contains("mv-chat__centre--squeezed");
    };
    const cases: [room: number, needed: number, squeezed: boolean][] = [
      [520, 480, false],
      [520, 520.8, false], // equal, apart from rounding
      [520, 560, true],
      [640, 560, false], // the panels below closed again
      [300, 560, true],
    ];
    expect(cases.map(([room, needed]) => layOut(room, needed))).toEqual(cases.map(([, , squeezed]) => squeezed));
  });

  it("sizes the orb by the window, no wider than the column and, where the layout fixes the column's height, no higher than the room left", async () => {
    backEnd([]);
    renderPage();
    await screen.findByText("Lokaler Modus – deine Gespräche verlassen diesen PC nicht.");
    const column = document.querySelector(".mv-chat__centre") as HTMLElement;
    const content = column.querySelector(".mv-chat__stack") as HTMLElement;
    const orb = column.querySelector(".mv-chat__orb") as HTMLElement;
    // The window of the test (1024×768) asks for 307 px; the orb's part of the content is 300 px
    // high and the rest 200 px.
    const layOut = (width: number, height: number, fixed: boolean) => {
      Object.defineProperty(column, "clientWidth", { configurable: true, value: width });
      Object.defineProperty(column, "clientHeight", { configurable: true, value: height });
      column.style.maxHeight = fixed ? "100%" : "none";
      content.getBoundingClientRect = () => ({ height: 500 }) as DOMRect;
      orb.getBoundingClientRect = () => ({ height: 300 }) as DOMRect;
      act(() => observers.forEach((notify) => notify()));
      return parseFloat((column.querySelector(".mv-orb__canvas") as HTMLElement).style.width);
    };
    const cases: [width: number, height: number, fixed: boolean, size: number][] = [
      [600, 800, true, 307],
      [232, 800, true, 232], // beside the open history
      [600, 400, true, 200],
      [600, 250, true, 190], // no smaller: the column scrolls
      [600, 250, false, 307], // the page scrolls instead, in one column
    ];
    expect(cases.map(([width, height, fixed]) => layOut(width, height, fixed))).toEqual(cases.map(([, , , size]) => size));
  });
});

describe("the chat after a reload", () => {
  afterEach(() => localStorage.clear());

  it("opens the conversation last open, with the sources its answers had", async () => {
    useChatStore.getState().setActiveConversation(2);
    useChatStore.getState().recordContext(11, [{ module: "banking", dataSources: ["Kontoauszug März"] }]);
    const { rememberedContext } = await import("../../client/chat/chatMemory");
    // What a fresh page starts from.
    useChatStore.setState({ ...chatStart, contextByMessageId: rememberedContext() }, true);
    backEnd([
      { id: 1, title: "Angebot Meier", updatedAt: today },
      { id: 2, title: "Steuern", updatedAt: today },
    ]);
    renderPage();
    await waitFor(() => expect(useChatStore.getState().activeConversationId).toBe(2));
    await waitFor(() => expect(useChatStore.getState().messages).toHaveLength(1));
    expect(useChatStore.getState().contextByMessageId[11]).toEqual([{ module: "banking", dataSources: ["Kontoauszug März"] }]);
  });

  it("opens none when the last one is gone", async () => {
    useChatStore.getState().setActiveConversation(9);
    useChatStore.setState(chatStart, true);
    backEnd([{ id: 1, title: "Angebot Meier", updatedAt: today }]);
    renderPage();
    await screen.findByText("Lokaler Modus – deine Gespräche verlassen diesen PC nicht.");
    expect(useChatStore.getState().activeConversationId).toBeNull();
  });
});

describe("the chat of each account", () => {
  let unfollow = () => {};
  beforeEach(() => {
    useSessionStore.setState({ email: null });
    unfollow = followAccount();
  });
  afterEach(() => {
    unfollow();
    localStorage.clear();
  });

  it("starts afresh in another account and finds each account's own last conversation again", async () => {
    const account = { cloud: false };
    const answer = (conversationId: number, content: string): ChatMessage => ({ id: conversationId * 10, conversationId, role: "assistant", content, createdAt: today, inputMode: "text" });
    const bridge = backEnd([], {
      list_conversations: () => (account.cloud ? [{ id: 5, title: "Konto", updatedAt: today }] : [{ id: 1, title: "Lokal", updatedAt: today }]),
      get_conversation_messages: ({ conversationId }) => [answer(conversationId as number, conversationId === 1 ? "Lokale Antwort" : "Antwort im Konto")],
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: account.cloud, email: account.cloud ? "kim@example.test" : null }),
    });
    useChatStore.getState().setActiveConversation(1);
    useChatStore.setState({ activeConversationId: null });
    renderPage();
    await screen.findByText("Lokale Antwort");
    await userEvent.click(screen.getByRole("button", { name: "Verlauf & Unterhaltungen" }));
    await within(screen.getByRole("navigation", { name: "Unterhaltungen" })).findByText("Lokal");

    account.cloud = true;
    const listed = bridge.invoke.mock.calls.filter(([name]) => name === "list_conversations").length;
    act(() => useSessionStore.getState().takeSessionStatus({ cloudEnabled: true, authenticated: true, email: "kim@example.test" }));
    // The page is built again: no thread, the history closed, and nothing of the local account.
    await waitFor(() => expect(screen.queryByText("Lokale Antwort")).toBeNull());
    expect(screen.queryByText("Lokal")).toBeNull();
    expect(useChatStore.getState()).toMatchObject({ activeConversationId: null, messages: [] });
    await userEvent.click(screen.getByRole("button", { name: "Verlauf & Unterhaltungen" }));
    const history = screen.getByRole("navigation", { name: "Unterhaltungen" });
    await userEvent.click(await within(history).findByText("Konto"));
    await screen.findAllByText("Antwort im Konto");
    expect(bridge.invoke.mock.calls.filter(([name]) => name === "list_conversations").length).toBeGreaterThan(listed);

    account.cloud = false;
    act(() => useSessionStore.getState().takeSessionStatus({ cloudEnabled: true, authenticated: false, email: null }));
    await screen.findByText("Lokale Antwort");
    expect(screen.queryByText("Antwort im Konto")).toBeNull();
    expect(useChatStore.getState().activeConversationId).toBe(1);
  });
});
