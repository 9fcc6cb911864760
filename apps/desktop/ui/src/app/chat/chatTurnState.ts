import type { ChatStreamEvent, ContextEntry, PendingAction, TurnStep } from "../../client/chatTypes";
import { shownErrorText } from "./chatErrorText";
import { splitSpeakableSentences } from "./speakablePieces";

// The chat turn's memory between the channel's messages, and how each message changes it: a pure
// step, so that which turn a message counts for, what a stopped turn still shows and what goes
// to speech can be read (and tested) without a store or a back end.

export interface TurnState {
  // The turn whose messages count; none between turns and once a turn is stopped.
  current: string | null;
  // A stopped turn whose last words are still shown until it ends.
  stopped: string | null;
  // The turn begun last: only its stored answer replaces the screen.
  lastStarted: string | null;
  // The answer's text so far.
  answer: string;
  // Words not handed to speech yet, and whether the next piece is the turn's first.
  speech: string;
  firstSpeechPiece: boolean;
}

export const idleTurn: TurnState = {
  current: null,
  stopped: null,
  lastStarted: null,
  answer: "",
  speech: "",
  firstSpeechPiece: true,
};

export type TurnEvent =
  | { type: "started"; generationId: string }
  | { type: "stopped" }
  | { type: "ended"; generationId: string }
  // `speaking`: someone takes the answer's sentences as they complete.
  | { type: "message"; generationId: string; message: ChatStreamEvent; speaking: boolean };

// What a step asks of the screen and the callbacks, in order.
export type TurnEffect =
  | { type: "append"; text: string }
  | { type: "speak"; text: string }
  | { type: "navigate"; route: string }
  | { type: "context"; messageId: number; modules: ContextEntry[] }
  | { type: "finish"; messageId: number; conversationId: number; fullText: string }
  | { type: "replace"; content: string; note: string }
  | { type: "step"; step: TurnStep }
  | { type: "confirm"; action: PendingAction }
  | { type: "notResumable"; message: string }
  | { type: "fail"; shown: string; kind: string; sessionEnding: boolean }
  // The stopped turn ended: the stored answer in its place.
  | { type: "showStored"; conversationId: number }
  // The stopped turn wrote nothing: an empty answer goes.
  | { type: "dropEmpty" };

type Advanced = [TurnState, TurnEffect[]];

// Failures that may mean the session ended, which changes the account the chat is in.
const sessionEndingKinds = new Set(["cloud_session_expired", "cloud_auth_required"]);

export function advanceTurn(state: TurnState, event: TurnEvent): Advanced {
  switch (event.type) {
    case "started":
      return [{ ...idleTurn, current: event.generationId, lastStarted: event.generationId }, []];
    case "stopped":
      return [{ ...state, current: null, stopped: state.current }, []];
    case "ended":
      return [state.current === event.generationId ? { ...state, current: null } : state, []];
    case "message":
      if (event.generationId === state.stopped && event.generationId !== state.current) return stoppedMessage(state, event.message);
      if (typeof event.message.generationId === "string" && event.message.generationId !== state.current) return [state, []];
      return currentMessage(state, event.message, event.speaking);
  }
}

// The stopped turn's last words, its end, or its report that nothing was written.
function stoppedMessage(state: TurnState, message: ChatStreamEvent): Advanced {
  if (state.current !== null) return [state, []];
  switch (message.type) {
    case "token":
      return [{ ...state, answer: state.answer + message.content }, [{ type: "append", text: message.content }]];
    case "done":
      return [{ ...state, stopped: null }, [{ type: "showStored", conversationId: message.conversationId }]];
    case "error":
      return [{ ...state, stopped: null }, [{ type: "dropEmpty" }]];
    default:
      return [state, []];
  }
}

function currentMessage(state: TurnState, message: ChatStreamEvent, speaking: boolean): Advanced {
  switch (message.type) {
    case "token":
      return token(state, message.content, speaking);
    case "navigate":
      return [state, [{ type: "navigate", route: message.route }]];
    case "done": {
      const rest = state.speech.trim();
      const effects: TurnEffect[] = [];
      if (message.contextModules.length > 0) effects.push({ type: "context", messageId: message.messageId, modules: message.contextModules });
      if (rest !== "") effects.push({ type: "speak", text: rest });
      effects.push({ type: "finish", messageId: message.messageId, conversationId: message.conversationId, fullText: state.answer });
      return [{ ...state, speech: "" }, effects];
    }
    case "corrected":
      // What was spoken stays spoken; the corrected text is not read again.
      return [{ ...state, answer: message.content, speech: "" }, [{ type: "replace", content: message.content, note: message.note }]];
    case "tool_step": {
      const { tool, status, message: text, evidence, replayed } = message;
      return [state, [{ type: "step", step: { tool, status, message: text, evidence, replayed } }]];
    }
    case "needs_confirmation": {
      const { runId, callId, tool, summary, arguments: args, risk, details } = message;
      const action: PendingAction = { runId, callId, tool, summary, arguments: args, risk, ...(details ? { details } : {}) };
      return [state, [{ type: "confirm", action }]];
    }
    case "not_resumable":
      return [state, [{ type: "notResumable", message: message.message }]];
    case "error":
      return [
        state,
        [{ type: "fail", shown: shownErrorText(message.kind, message.message), kind: message.kind, sessionEnding: sessionEndingKinds.has(message.kind) }],
      ];
  }
}

// A piece of the answer: shown, and its finished sentences handed to speech.
function token(state: TurnState, content: string, speaking: boolean): Advanced {
  const answer = state.answer + content;
  if (!speaking) return [{ ...state, answer }, [{ type: "append", text: content }]];
  const { pieces, rest } = splitSpeakableSentences(state.speech + content, state.firstSpeechPiece);
  const spoken: TurnEffect[] = pieces.map((text) => ({ type: "speak", text }));
  return [
    { ...state, answer, speech: rest, firstSpeechPiece: state.firstSpeechPiece && pieces.length === 0 },
    [{ type: "append", text: content }, ...spoken],
  ];
}
