import { create } from "zustand";
import { currentPageVisit } from "./pageVisit";
import type { WakeStatus } from "./voiceSettingsApi";

// The front end's mirror of the voice side: the listening side (push-to-talk and wake-word
// turns), speech output, the back end's dialog state and the actions pages may call.

export type MicState = "ready" | "disabled" | "listening" | "speech_detected" | "processing" | "error";
export type TurnOrigin = "typed" | "push_to_talk" | "wake_word";

interface MicStore {
  micState: MicState;
  level: number;
  liveTranscript: string;
  errorMessage: string | null;
  // The page visit the message arose in (pageVisit.ts).
  messageVisit: number;
  lastTurnOrigin: TurnOrigin;
  setMicState: (micState: MicState) => void;
  setLevel: (level: number) => void;
  setLiveTranscript: (liveTranscript: string) => void;
  setLastTurnOrigin: (lastTurnOrigin: TurnOrigin) => void;
  setError: (text: string) => void;
  setNotice: (text: string) => void;
  // Back to ready; a "disabled" microphone is set again by the voice settings only.
  reset: () => void;
}

export const useMicStore = create<MicStore>()((set) => ({
  micState: "ready",
  level: 0,
  liveTranscript: "",
  errorMessage: null,
  messageVisit: 0,
  lastTurnOrigin: "typed",
  setMicState: (micState) => set({ micState }),
  setLevel: (level) => set({ level }),
  setLiveTranscript: (liveTranscript) => set({ liveTranscript }),
  setLastTurnOrigin: (lastTurnOrigin) => set({ lastTurnOrigin }),
  setError: (text) => set({ errorMessage: text, micState: "error", messageVisit: currentPageVisit() }),
  setNotice: (text) => set({ errorMessage: text, micState: "ready", messageVisit: currentPageVisit() }),
  reset: () => set({ micState: "ready", level: 0, liveTranscript: "", errorMessage: null }),
}));

export type SpeakState = "idle" | "synthesizing" | "speaking" | "error";

interface SpeechStore {
  speakState: SpeakState;
  speakingMessageId: number | null;
  errorMessage: string | null;
  // Why nothing can be spoken (no sound output, no voice): not a failure of the answer, and
  // answers are not read aloud by themselves while it stands. It stands until speech is heard.
  unavailable: string | null;
  level: number;
  setSpeakState: (speakState: SpeakState) => void;
  setSpeakingMessageId: (speakingMessageId: number | null) => void;
  setLevel: (level: number) => void;
  setError: (text: string) => void;
  setUnavailable: (text: string | null) => void;
  reset: () => void;
}

export const useSpeechStore = create<SpeechStore>()((set) => ({
  speakState: "idle",
  speakingMessageId: null,
  errorMessage: null,
  unavailable: null,
  level: 0,
  setSpeakState: (speakState) => set({ speakState }),
  setSpeakingMessageId: (speakingMessageId) => set({ speakingMessageId }),
  setLevel: (level) => set({ level }),
  setError: (text) => set({ errorMessage: text, speakState: "error", level: 0 }),
  setUnavailable: (text) =>
    set(text === null ? { unavailable: null } : { unavailable: text, speakState: "idle", speakingMessageId: null, errorMessage: null, level: 0 }),
  reset: () => set({ speakState: "idle", speakingMessageId: null, errorMessage: null, level: 0 }),
}));

export type VoiceDialogState =
  | "disabled"
  | "initializing"
  | "armed"
  | "wake_detected"
  | "acknowledging"
  | "listening"
  | "speech_detected"
  | "transcribing"
  | "processing"
  | "speaking"
  | "barge_in_detected"
  | "interrupting"
  | "follow_up_listening"
  | "conversation_idle"
  | "error"
  | "shutting_down";

const dialogStates: readonly string[] = [
  "disabled",
  "initializing",
  "armed",
  "wake_detected",
  "acknowledging",
  "listening",
  "speech_detected",
  "transcribing",
  "processing",
  "speaking",
  "barge_in_detected",
  "interrupting",
  "follow_up_listening",
  "conversation_idle",
  "error",
  "shutting_down",
];

export const isVoiceDialogState = (value: unknown): value is VoiceDialogState =>
  typeof value === "string" && dialogStates.includes(value);

interface VoiceDialogStore {
  state: VoiceDialogState;
  setState: (state: VoiceDialogState) => void;
}

export const useVoiceDialogStore = create<VoiceDialogStore>()((set) => ({
  state: "disabled",
  setState: (state) => set({ state }),
}));

// What pages may ask of the voice side; published by the orchestrator once it is mounted.
export interface VoiceActions {
  startPushToTalk: () => void;
  stopPushToTalk: () => void;
  cancelPushToTalk: () => void;
  sendText: (text: string) => void;
  cancelGeneration: () => Promise<void>;
  resumeRun: (runId: string) => Promise<void>;
  confirmPendingAction: (callId: string) => Promise<void>;
  revisePendingAction: (callId: string, text: string) => Promise<void>;
  declinePendingAction: (callId: string) => Promise<void>;
  stopSpeaking: () => void;
  startLiveVoice: () => void;
  stopLiveVoice: () => void;
}

interface VoiceActionsStore {
  actions: VoiceActions | null;
  // The stored switch: what the user wants.
  wakeEnabled: boolean | null;
  // What the listener does: whether the wake word is heard (null until known).
  wakeStatus: WakeStatus | null;
  localSttAvailable: boolean | null;
  setActions: (actions: VoiceActions | null) => void;
  setWakeEnabled: (wakeEnabled: boolean) => void;
  setWakeStatus: (wakeStatus: WakeStatus | null) => void;
  setLocalSttAvailable: (localSttAvailable: boolean | null) => void;
}

export const useVoiceActionsStore = create<VoiceActionsStore>()((set) => ({
  actions: null,
  wakeEnabled: null,
  wakeStatus: null,
  localSttAvailable: null,
  setActions: (actions) => set({ actions }),
  setWakeEnabled: (wakeEnabled) => set({ wakeEnabled }),
  setWakeStatus: (wakeStatus) => set({ wakeStatus }),
  setLocalSttAvailable: (localSttAvailable) => set({ localSttAvailable }),
}));
