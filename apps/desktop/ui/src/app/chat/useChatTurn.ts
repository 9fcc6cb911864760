import { useLayoutEffect, useRef, useState } from "react";
import { api } from "../../client/api";
import { trailingMessagesMs } from "../../client/channel";
import { useChatStore } from "../../client/chat/chatStore";
import type { ChatStreamEvent, Confirmation, Decision, InputMode } from "../../client/chatTypes";
import { errorMessage, isConversationGone, isTokenRefused } from "../../client/errors";
import { useSessionStore } from "../../client/sessionStore";
import { chatErrorText, shownErrorText } from "./chatErrorText";
import { splitSpeakableSentences } from "./speakablePieces";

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

// Failures that may mean the session ended, which changes the account the chat is in.
const sessionEndingKinds = new Set(["cloud_session_expired", "cloud_auth_required"]);

// One controller for the whole front end. Only the current generation's messages count:
// starting a turn makes everything still arriving for an older turn moot. A stopped turn's
// text still in flight is shown until the turn has ended, so that the screen ends with the
// words the back end stored, and then gives way to the stored message. A turn belongs to the
// account it was sent in: once the chat shows another, nothing of the turn reaches the screen.
export function createChatTurn(callbacks: () => ChatTurnCallbacks): ChatTurnOperations {
  let current: string | null = null;
  let stopped: string | null = null;
  let lastStarted: string | null = null;
  let answer = "";
  let speech = "";
  let firstSpeechPiece = true;
  // Settles a turn's wait for its last message.
  const turnEnds = new Map<string, () => void>();

  const store = () => useChatStore.getState();
  const inAccount = (scope: string) => store().accountScope === scope;
  const loadConversations = (scope: string) =>
    api.listConversations().then(
      (conversations) => inAccount(scope) && store().setConversations(conversations),
      () => {},
    );

  // A failure that may mean the session ended: the session is read again, and when the chat has
  // moved to another account with it, the failure is told there as well, as why the thread left.
  const noticeSessionEnd = async (scope: string, tell: () => void) => {
    await useSessionStore.getState().recheckSession();
    const s = store();
    if (!inAccount(scope) && !s.isStreaming && s.errorMessage === null) tell();
  };

  const handOnSpeech = (text: string) => {
    const onSentence = callbacks().onSentence;
    if (!onSentence) return;
    speech += text;
    const { pieces, rest } = splitSpeakableSentences(speech, firstSpeechPiece);
    for (const piece of pieces) onSentence(piece);
    if (pieces.length > 0) firstSpeechPiece = false;
    speech = rest;
  };

  const finishTurn = (generationId: string, scope: string, messageId: number, conversationId: number) => {
    const rest = speech.trim();
    speech = "";
    if (rest !== "") callbacks().onSentence?.(rest);
    const done = store();
    done.finishStreaming();
    done.modelAnswered();
    if (store().activeConversationId !== conversationId) done.adoptTurnConversation(conversationId);
    const fullText = answer;
    api.getConversationMessages(conversationId).then(
      (messages) => {
        if (lastStarted === generationId && inAccount(scope) && store().activeConversationId === conversationId) store().setMessages(messages);
      },
      () => {},
    );
    void loadConversations(scope);
    callbacks().onDone(messageId, fullText);
  };

  const showStoredAnswer = (scope: string, conversationId: number) => {
    api.getConversationMessages(conversationId).then(
      (messages) => {
        const active = store().activeConversationId;
        if (current !== null || !inAccount(scope) || (active !== null && active !== conversationId)) return;
        if (active === null) store().adoptTurnConversation(conversationId);
        store().setMessages(messages);
        store().finishStreaming();
        store().modelAnswered();
      },
      () => {},
    );
    void loadConversations(scope);
  };

  // The stopped turn's last words, its end, or its report that nothing was written.
  const handleStopped = (scope: string, message: ChatStreamEvent) => {
    if (current !== null) return;
    if (message.type === "token") {
      answer += message.content;
      store().appendStreamToken(message.content);
    } else if (message.type === "done") {
      stopped = null;
      showStoredAnswer(scope, message.conversationId);
    } else if (message.type === "error") {
      stopped = null;
      if (store().streamingContent?.trim() === "") store().finishStreaming();
    }
  };

  const handle = (generationId: string, scope: string, message: ChatStreamEvent) => {
    if (message.type === "done" || message.type === "error") turnEnds.get(generationId)?.();
    if (!inAccount(scope)) return;
    if (generationId === stopped && generationId !== current) {
      handleStopped(scope, message);
      return;
    }
    if (typeof message.generationId === "string" && message.generationId !== current) return;
    const s = store();
    switch (message.type) {
      case "token":
        answer += message.content;
        s.appendStreamToken(message.content);
        handOnSpeech(message.content);
        break;
      case "navigate":
        callbacks().onNavigate(message.route);
        break;
      case "done":
        if (message.contextModules.length > 0) s.recordContext(message.messageId, message.contextModules);
        finishTurn(generationId, scope, message.messageId, message.conversationId);
        break;
      case "corrected":
        answer = message.content;
        s.replaceStreamedText(message.content, message.note);
        // What was spoken stays spoken; the corrected text is not read again.
        speech = "";
        break;
      case "tool_step":
        s.recordTurnStep({
          tool: message.tool,
          status: message.status,
          message: message.message,
          evidence: message.evidence,
          replayed: message.replayed,
        });
        break;
      case "needs_confirmation":
        s.addPendingAction({
          runId: message.runId,
          callId: message.callId,
          tool: message.tool,
          summary: message.summary,
          arguments: message.arguments,
          risk: message.risk,
          ...(message.details ? { details: message.details } : {}),
        });
        break;
      case "not_resumable":
        s.setNotResumable(message.message);
        break;
      case "error": {
        const shown = shownErrorText(message.kind, message.message);
        s.setError(shown, message.kind);
        if (sessionEndingKinds.has(message.kind)) void noticeSessionEnd(scope, () => store().setError(shown, message.kind));
        break;
      }
    }
  };

  const send: ChatTurnOperations["send"] = async (text, inputMode = "text", resume) => {
    const content = text.trim();
    if (content === "" && !resume) return;
    const s = store();
    const scope = s.accountScope;
    const conversationId = s.activeConversationId;
    s.startStreaming();
    if (content !== "") {
      const optimistic = { id: -1, conversationId: conversationId ?? -1, role: "user" as const, content, createdAt: new Date().toISOString(), inputMode };
      // Sent again after a failure, the text stands once.
      const earlier = store().messages.filter((message) => !(message.id < 0 && message.role === "user" && message.content === content));
      s.setMessages([...earlier, optimistic]);
    }
    const generationId = newGenerationId();
    current = generationId;
    stopped = null;
    lastStarted = generationId;
    answer = "";
    speech = "";
    firstSpeechPiece = true;
    const ended = new Promise<void>((resolve) => turnEnds.set(generationId, resolve));
    let failed = false;
    try {
      await api.sendMessage(
        conversationId,
        content,
        inputMode,
        (message) => handle(generationId, scope, message),
        callbacks().module,
        generationId,
        resume?.runId ?? null,
        resume?.confirmations ?? null,
      );
    } catch (error) {
      failed = true;
      if (current === generationId && inAccount(scope)) {
        if (conversationId !== null && isConversationGone(error)) await leaveGoneConversation(generationId, conversationId, errorMessage(error));
        else store().setError(isTokenRefused(error) ? errorMessage(error) : chatErrorText(null));
      }
    }
    if (!failed && current === generationId) {
      await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, trailingMessagesMs))]);
    }
    turnEnds.delete(generationId);
    if (current === generationId) {
      store().failsafeEndStreaming();
      current = null;
    }
  };

  // The conversation the turn went to is not the account's (any more), most likely because the
  // session changed unseen: the session is read again, and what was typed waits, with the reason,
  // to be sent into a new conversation of the account now in use.
  const leaveGoneConversation = async (generationId: string, conversationId: number, reason: string) => {
    const unsent = store().messages.filter((message) => message.id < 0);
    store().setError(reason);
    await useSessionStore.getState().recheckSession();
    const active = store().activeConversationId;
    if (current !== generationId || (active !== null && active !== conversationId)) return;
    store().leaveConversation(conversationId, unsent);
    store().setError(reason);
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
      const generationId = current;
      current = null;
      stopped = generationId;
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
