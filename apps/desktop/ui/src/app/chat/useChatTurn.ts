import { useLayoutEffect, useRef, useState } from "react";
import { api } from "../../client/api";
import { trailingMessagesMs } from "../../client/channel";
import { isCutOffText, waitingQuestion } from "../../client/chat/askedAgain";
import { useChatStore } from "../../client/chat/chatStore";
import type { ChatStreamEvent, Confirmation, Decision, InputMode } from "../../client/chatTypes";
import {
  errorMessage,
  isCloudUnreachable,
  isConversationGone,
  isDatabaseDamaged,
  isDiskFull,
  isKeyringUnusable,
  isTokenRefused,
} from "../../client/errors";
import { useSessionStore } from "../../client/sessionStore";
import { chatErrorText } from "./chatErrorText";
import { advanceTurn, idleTurn, type TurnEffect, type TurnEvent, type TurnState } from "./chatTurnState";

export interface ChatTurnCallbacks {
  onDone: (messageId: number, fullText: string) => void;
  module: string;
  onNavigate: (route: string) => void;
  onSentence?: (text: string) => void;
}

export interface Resume {
  runId: string;
  confirmations: Confirmation[];
}

export interface ChatTurnOperations {
  send: (text: string, inputMode?: InputMode, resume?: Resume) => Promise<void>;
  cancelActiveGeneration: () => Promise<void>;
  resumeRun: (runId: string) => Promise<void>;
  confirmPendingAction: (callId: string) => Promise<void>;
  revisePendingAction: (callId: string, text: string) => Promise<void>;
  declinePendingAction: (callId: string) => Promise<void>;
}

export function newGenerationId(): string {
  if (typeof crypto !== "undefined" && typeof crypto.randomUUID === "function") return crypto.randomUUID();
  return `gen-${Date.now()}-${Math.random().toString(36).slice(2)}`;
}

// A turn that could not start because the cloud was not reached fails as one the cloud did not
// answer.
const cloudUnavailable = "cloud_unavailable";

const store = () => useChatStore.getState();
// Failures of the turn whose own text says what to do: the one for a failed turn would not.
const toldAsItIs = (error: unknown) =>
  isTokenRefused(error) || isKeyringUnusable(error) || isDatabaseDamaged(error) || isDiskFull(error);
const inAccount = (scope: string) => store().accountScope === scope;
const loadConversations = (scope: string) =>
  api.listConversations().then(
    (conversations) => inAccount(scope) && store().setConversations(conversations),
    () => {},
  );

// A failure that may mean the session ended: the session is read again, and when the chat has
// moved to another account with it, the failure is told there as well, as why the thread left.
async function noticeSessionEnd(scope: string, tell: () => void) {
  await useSessionStore.getState().recheckSession();
  const s = store();
  if (!inAccount(scope) && !s.isStreaming && s.errorMessage === null) tell();
}

// The finished turn's stored messages replace the streamed ones while `shows` still holds. An
// answer that broke off says nothing of whether the model still answers: the island asks.
function showFinishedTurn(scope: string, conversationId: number, shows: () => boolean, whole: boolean) {
  const done = store();
  done.finishStreaming();
  if (whole) done.modelAnswered();
  if (store().activeConversationId !== conversationId) done.adoptTurnConversation(conversationId);
  api.getConversationMessages(conversationId).then(
    (messages) => {
      if (shows() && inAccount(scope) && store().activeConversationId === conversationId) store().setMessages(messages);
    },
    () => {},
  );
  void loadConversations(scope);
}

// A stopped turn's stored answer, unless another turn began (`idle` no longer holds) or the
// chat moved to another conversation meanwhile.
function showStoppedTurn(scope: string, conversationId: number, idle: () => boolean) {
  api.getConversationMessages(conversationId).then(
    (messages) => {
      const active = store().activeConversationId;
      if (!idle() || !inAccount(scope) || (active !== null && active !== conversationId)) return;
      if (active === null) store().adoptTurnConversation(conversationId);
      store().setMessages(messages);
      store().finishStreaming();
      store().modelAnswered();
    },
    () => {},
  );
  void loadConversations(scope);
}

// The conversation the turn went to is not the account's (any more), most likely because the
// session changed unseen: the session is read again, and what was typed waits, with the reason,
// to be sent into a new conversation of the account now in use, while `current` still holds.
async function leaveGoneConversation(conversationId: number, reason: string, current: () => boolean) {
  const unsent = store().messages.filter((message) => message.id < 0);
  store().setError(reason);
  await useSessionStore.getState().recheckSession();
  const active = store().activeConversationId;
  if (!current() || (active !== null && active !== conversationId)) return;
  store().leaveConversation(conversationId, unsent);
  store().setError(reason);
}

// The back end answered in a new conversation because the one sent was another account's: the
// account changed before this page heard of it. The session is read again, which moves the chat
// to the account now in use, and the answer is shown there.
async function followMovedTurn(conversationId: number, shows: () => boolean, whole: boolean) {
  await useSessionStore.getState().recheckSession();
  showFinishedTurn(store().accountScope, conversationId, shows, whole);
}

// Where a turn's message arrived: its turn, the account it was sent in, the callbacks of the
// moment, the controller's state as it is when an answer comes back later, and whether the
// answer went to a new conversation of another account than the one it was sent in.
interface MessagePlace {
  generationId: string;
  scope: string;
  callbacks: ChatTurnCallbacks;
  state: () => TurnState;
  moved: boolean;
}

// Carries out one effect of a turn's message on the chat's store and the callbacks.
function perform(effect: TurnEffect, { generationId, scope, callbacks, state, moved }: MessagePlace) {
  const s = store();
  switch (effect.type) {
    case "append":
      return s.appendStreamToken(effect.text);
    case "speak":
      return callbacks.onSentence?.(effect.text);
    case "navigate":
      return callbacks.onNavigate(effect.route);
    case "context":
      return s.recordContext(effect.messageId, effect.modules);
    case "finish": {
      const shows = () => state().lastStarted === generationId;
      const whole = !isCutOffText(effect.fullText);
      if (moved) void followMovedTurn(effect.conversationId, shows, whole);
      else showFinishedTurn(scope, effect.conversationId, shows, whole);
      return callbacks.onDone(effect.messageId, effect.fullText);
    }
    case "replace":
      return s.replaceStreamedText(effect.content, effect.note);
    case "step":
      return s.recordTurnStep(effect.step);
    case "confirm":
      return s.addPendingAction(effect.action);
    case "notResumable":
      return s.setNotResumable(effect.message);
    case "fail":
      s.setError(effect.shown, effect.kind);
      if (effect.sessionEnding) void noticeSessionEnd(scope, () => store().setError(effect.shown, effect.kind));
      return;
    case "showStored":
      return showStoppedTurn(scope, effect.conversationId, () => state().current === null);
    case "dropEmpty":
      if (s.streamingContent?.trim() === "") s.finishStreaming();
      return;
  }
}

// One controller for the whole front end. Only the current generation's messages count:
// starting a turn makes everything still arriving for an older turn moot. A stopped turn's
// text still in flight is shown until the turn has ended, so that the screen ends with the
// words the back end stored, and then gives way to the stored message. A turn belongs to the
// account it was sent in: once the chat shows another, nothing of the turn reaches the screen.
export function createChatTurn(callbacks: () => ChatTurnCallbacks): ChatTurnOperations {
  let turn = idleTurn;
  // Settles a turn's wait for its last message.
  const turnEnds = new Map<string, () => void>();
  const advance = (event: TurnEvent) => {
    const [next, effects] = advanceTurn(turn, event);
    turn = next;
    return effects;
  };

  const handle = (generationId: string, scope: string, sentTo: number | null, message: ChatStreamEvent) => {
    if (message.type === "done" || message.type === "error") turnEnds.get(generationId)?.();
    const moved = message.type === "done" && sentTo !== null && message.conversationId !== sentTo;
    if (!inAccount(scope) && !moved) return;
    const place = { generationId, scope, callbacks: callbacks(), state: () => turn, moved };
    const speaking = place.callbacks.onSentence !== undefined;
    for (const effect of advance({ type: "message", generationId, message, speaking })) perform(effect, place);
  };

  const send: ChatTurnOperations["send"] = async (text, inputMode = "text", resume) => {
    const content = text.trim();
    if (content === "" && !resume) return;
    const s = store();
    const scope = s.accountScope;
    const conversationId = s.activeConversationId;
    s.startStreaming();
    const waiting = resume ? null : waitingQuestion(store().messages);
    if (waiting && waiting.question.content === content) {
      // Asked again while it waits for its answer, the question stands once (the back end does
      // not store it again), and a broken answer gives way to the one on its way.
      const broken = waiting.brokenAnswer;
      if (broken) s.setMessages(store().messages.filter((message) => message !== broken));
    } else if (content !== "") {
      const optimistic = { id: -1, conversationId: conversationId ?? -1, role: "user" as const, content, createdAt: new Date().toISOString(), inputMode };
      // Sent again after a failure, the text stands once.
      const earlier = store().messages.filter((message) => !(message.id < 0 && message.role === "user" && message.content === content));
      s.setMessages([...earlier, optimistic]);
    }
    const generationId = newGenerationId();
    advance({ type: "started", generationId });
    const isCurrent = () => turn.current === generationId;
    const ended = new Promise<void>((resolve) => turnEnds.set(generationId, resolve));
    let failed = false;
    try {
      await api.sendMessage(
        conversationId,
        content,
        inputMode,
        (message) => handle(generationId, scope, conversationId, message),
        callbacks().module,
        generationId,
        resume?.runId ?? null,
        resume?.confirmations ?? null,
      );
    } catch (error) {
      failed = true;
      if (isCurrent() && inAccount(scope)) {
        if (conversationId !== null && isConversationGone(error)) await leaveGoneConversation(conversationId, errorMessage(error), isCurrent);
        else if (isCloudUnreachable(error)) store().setError(chatErrorText(cloudUnavailable), cloudUnavailable);
        else store().setError(toldAsItIs(error) ? errorMessage(error) : chatErrorText(null));
      }
    }
    if (!failed && isCurrent()) {
      await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, trailingMessagesMs))]);
    }
    turnEnds.delete(generationId);
    if (isCurrent()) {
      store().failsafeEndStreaming();
      advance({ type: "ended", generationId });
    }
  };

  const decide = (callId: string, decision: Decision, text = "") => {
    const action = store().pendingActions.find((pending) => pending.callId === callId);
    if (!action) return Promise.resolve();
    store().removePendingAction(callId);
    return send(text, "text", {
      runId: action.runId,
      confirmations: [{ callId, tool: action.tool, arguments: action.arguments, decision }],
    });
  };

  return {
    send,
    // A cancel never shows an error.
    cancelActiveGeneration: async () => {
      const generationId = turn.current;
      advance({ type: "stopped" });
      if (generationId !== null) turnEnds.get(generationId)?.();
      store().failsafeEndStreaming();
      if (generationId !== null) await api.cancelGeneration(generationId).catch(() => {});
    },
    resumeRun: (runId) => send("", "text", { runId, confirmations: [] }),
    confirmPendingAction: (callId) => decide(callId, "approve"),
    revisePendingAction: (callId, text) => (text.trim() === "" ? Promise.resolve() : decide(callId, "revise", text)),
    declinePendingAction: (callId) => decide(callId, "decline"),
  };
}

// The controller's callbacks may change between renders; its turn state must not.
export function useChatTurn(
  onDone: ChatTurnCallbacks["onDone"],
  module: string,
  onNavigate: ChatTurnCallbacks["onNavigate"],
  onSentence?: ChatTurnCallbacks["onSentence"],
): ChatTurnOperations {
  const latest = useRef<ChatTurnCallbacks>({ onDone, module, onNavigate, onSentence });
  useLayoutEffect(() => {
    latest.current = { onDone, module, onNavigate, onSentence };
  });
  const [operations] = useState(() => createChatTurn(() => latest.current));
  return operations;
}
