import { create } from "zustand";
import type { ChatMessage, ContextEntry, Conversation, PendingAction, TurnStep } from "../chatTypes";
import { rememberContext, rememberConversation, rememberedContext } from "./chatMemory";

// Failures that say no model could be reached: the assistant is not ready until one answers.
// Those of the chosen provider also clear when a check of that provider gets an answer; the
// hosted service's only with an answer of its own.
const providerUnreachableKinds = new Set(["local_unavailable", "claude_unreachable", "network"]);
const unreachableKinds = new Set([...providerUnreachableKinds, "local_backend_unreachable", "cloud_unavailable"]);
// The kind the status bar's own question leaves when the model did not answer it.
const modelNotReached = "model_not_reached";

// The account whose conversations the chat shows: the signed-in address, or this device's own.
export const accountScopeOf = (email: string | null) => (email === null ? "local" : `cloud:${email}`);

// The chat of the whole front end: the conversations, the open one and the running turn. It
// lives in the frame, so a turn goes on while the user is on another page. It holds one
// account's chat at a time.
export interface ChatState {
  accountScope: string;
  conversations: Conversation[];
  activeConversationId: number | null;
  messages: ChatMessage[];
  streamingContent: string | null;
  isStreaming: boolean;
  errorMessage: string | null;
  errorKind: string | null;
  // Grows with every error set, so the same text twice still counts as a new error.
  errorSeq: number;
  correctionNote: string | null;
  contextByMessageId: Record<number, ContextEntry[]>;
  turnSteps: TurnStep[];
  pendingActions: PendingAction[];
  notResumableNote: string | null;
  // The kind of the failure that found no model, until a model answers again.
  modelUnreachableKind: string | null;

  // Another account: nothing of the one before stays.
  switchAccount: (scope: string) => void;
  setConversations: (conversations: Conversation[]) => void;
  setActiveConversation: (id: number | null) => void;
  // The conversation a turn just created becomes the open one; the turn's steps and proposed
  // actions stay, they belong to it.
  adoptTurnConversation: (id: number) => void;
  setMessages: (messages: ChatMessage[]) => void;
  appendStreamToken: (text: string) => void;
  replaceStreamedText: (text: string, note: string | null) => void;
  startStreaming: () => void;
  finishStreaming: () => void;
  failsafeEndStreaming: () => void;
  setError: (text: string | null, kind?: string | null) => void;
  recordContext: (messageId: number, entries: ContextEntry[]) => void;
  recordTurnStep: (step: TurnStep) => void;
  addPendingAction: (action: PendingAction) => void;
  removePendingAction: (callId: string) => void;
  setNotResumable: (text: string | null) => void;
  // A turn was answered.
  modelAnswered: () => void;
  // A check of the chosen provider got its answer.
  providerAnswered: () => void;
  // The status bar asked whether the next answer's model answers: it did, or it did not.
  modelReached: (reachable: boolean) => void;
  // The conversation is no longer there for this account: none is open, and what was typed but
  // never stored stays on screen, so that it can be sent again into a new one.
  leaveConversation: (id: number, unsent: ChatMessage[]) => void;
}

const noTurn = {
  streamingContent: null,
  isStreaming: false,
  errorMessage: null,
  errorKind: null,
  correctionNote: null,
  turnSteps: [],
  pendingActions: [],
  notResumableNote: null,
};

export const useChatStore = create<ChatState>()((set, get) => ({
  accountScope: accountScopeOf(null),
  conversations: [],
  activeConversationId: null,
  messages: [],
  ...noTurn,
  errorSeq: 0,
  contextByMessageId: rememberedContext(),
  modelUnreachableKind: null,

  switchAccount: (scope) => {
    if (scope === get().accountScope) return;
    set({ accountScope: scope, conversations: [], activeConversationId: null, messages: [], ...noTurn, modelUnreachableKind: null });
  },
  setConversations: (conversations) => set({ conversations }),
  setActiveConversation: (id) => {
    rememberConversation(get().accountScope, id);
    set({
      activeConversationId: id,
      messages: [],
      streamingContent: null,
      errorMessage: null,
      errorKind: null,
      turnSteps: [],
      pendingActions: [],
      notResumableNote: null,
    });
  },
  adoptTurnConversation: (id) => {
    rememberConversation(get().accountScope, id);
    set({ activeConversationId: id, messages: [] });
  },
  setMessages: (messages) => set({ messages }),
  appendStreamToken: (text) => set((s) => ({ streamingContent: (s.streamingContent ?? "") + text })),
  replaceStreamedText: (text, note) => set({ streamingContent: text, correctionNote: note }),
  startStreaming: () =>
    set({
      isStreaming: true,
      streamingContent: "",
      errorMessage: null,
      errorKind: null,
      correctionNote: null,
      turnSteps: [],
      pendingActions: [],
      notResumableNote: null,
    }),
  finishStreaming: () => set({ isStreaming: false, streamingContent: null }),
  failsafeEndStreaming: () => set((s) => (s.isStreaming ? { isStreaming: false } : {})),
  setError: (text, kind = null) =>
    set((s) => ({
      errorMessage: text,
      errorKind: kind,
      errorSeq: text === null ? s.errorSeq : s.errorSeq + 1,
      isStreaming: false,
      streamingContent: null,
      modelUnreachableKind: kind !== null && unreachableKinds.has(kind) ? kind : s.modelUnreachableKind,
    })),
  recordContext: (messageId, entries) =>
    set((s) => {
      const contextByMessageId = { ...s.contextByMessageId, [messageId]: entries };
      rememberContext(contextByMessageId);
      return { contextByMessageId };
    }),
  recordTurnStep: (step) => set((s) => ({ turnSteps: [...s.turnSteps, step] })),
  addPendingAction: (action) =>
    set((s) => ({ pendingActions: [...s.pendingActions.filter((a) => a.callId !== action.callId), action] })),
  removePendingAction: (callId) => set((s) => ({ pendingActions: s.pendingActions.filter((a) => a.callId !== callId) })),
  setNotResumable: (text) => set({ notResumableNote: text }),
  modelAnswered: () => set({ modelUnreachableKind: null }),
  providerAnswered: () => set((s) => (s.modelUnreachableKind !== null && providerUnreachableKinds.has(s.modelUnreachableKind) ? { modelUnreachableKind: null } : {})),
  modelReached: (reachable) =>
    // Unchanged, the state stays the same object: a question every second wakes nobody.
    set((s) => (reachable === (s.modelUnreachableKind === null) ? s : { modelUnreachableKind: reachable ? null : modelNotReached })),
  leaveConversation: (id, unsent) => {
    rememberConversation(get().accountScope, null);
    set((s) => ({ activeConversationId: null, messages: unsent, conversations: s.conversations.filter((c) => c.id !== id) }));
  },
}));
