// Records and channel messages of the chat and of listening turns, as the back end sends them.

export interface Conversation {
  id: number;
  title: string;
  // An ISO timestamp with "T", or "YYYY-MM-DD HH:MM:SS" meaning UTC.
  updatedAt: string;
  module?: string;
  [member: string]: unknown;
}

export type InputMode = "text" | "voice";

export interface ChatMessage {
  // -1 is the optimistic user message of a running turn.
  id: number;
  conversationId: number;
  role: "user" | "assistant";
  content: string;
  createdAt: string;
  inputMode: InputMode;
}

export interface ContextEntry {
  module: string;
  dataSources: string[];
}

export interface TurnStep {
  tool: string;
  status: string;
  message: string;
  evidence: unknown;
  replayed: boolean;
}

export interface PendingAction {
  runId: string;
  callId: string;
  tool: string;
  summary: string;
  arguments: unknown;
  risk: string;
  // What else the call takes with it (a deletion's versions and files), shown beside the arguments.
  details?: Record<string, unknown> | null;
}

// A run of the signed-in account that paused or was interrupted, as agent_open_runs lists it.
export interface OpenRun {
  runId: string;
  prompt: string;
  status: string;
  pending: PendingAction[];
  unresolvedEffect: string | null;
  completedEffects: number;
  // A leg of it runs now, begun before the page was (re)loaded: waited for, not resumed.
  running?: boolean;
}

export type Decision = "approve" | "revise" | "decline";

export interface Confirmation {
  callId: string;
  tool: string;
  arguments: unknown;
  decision: Decision;
}

// Every message carries the generation id of the turn that sent it.
export type ChatStreamEvent = { generationId?: unknown } & (
  | { type: "token"; content: string }
  | { type: "navigate"; route: string; label?: string }
  | { type: "done"; messageId: number; conversationId: number; contextModules: ContextEntry[] }
  | { type: "error"; kind: string; message?: string }
  | { type: "corrected"; content: string; note: string }
  | ({ type: "tool_step" } & TurnStep)
  | ({ type: "needs_confirmation" } & PendingAction)
  | { type: "not_resumable"; message: string }
);

// A listening turn's messages: the push-to-talk channel and the "voice-event" event.
export type VoiceEvent =
  | { type: "listening" }
  | { type: "level"; value: number | null }
  | { type: "speech_detected" }
  | { type: "partial_transcript"; text: string }
  | { type: "processing" }
  | { type: "final_transcript"; text: string }
  | { type: "cancelled" }
  | { type: "error"; kind: string; message?: string };
