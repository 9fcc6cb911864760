import { create } from "zustand";
import { currentPageVisit } from "./pageVisit";

export type LiveVoiceState =
  | "IDLE"
  | "CONNECTING"
  | "LISTENING"
  | "USER_SPEAKING"
  | "PROCESSING"
  | "MIREVAST_SPEAKING"
  | "INTERRUPTED"
  | "DISCONNECTED"
  | "ERROR";

interface LiveVoiceStore {
  state: LiveVoiceState;
  partialTranscript: string;
  lastFinalTranscript: string;
  errorMessage: string | null;
  // The page visit the error arose in (pageVisit.ts).
  errorVisit: number;
  // Raised whenever queued speech must be dropped (a stop phrase, the user talking over it).
  generation: number;
  setState: (state: LiveVoiceState) => void;
  setPartialTranscript: (text: string) => void;
  setLastFinalTranscript: (text: string) => void;
  setError: (message: string) => void;
  raiseGeneration: () => number;
  // The generation is kept: speech queued before a reset must not come back.
  reset: () => void;
}

export const useLiveVoiceStore = create<LiveVoiceStore>()((set, get) => ({
  state: "IDLE",
  partialTranscript: "",
  lastFinalTranscript: "",
  errorMessage: null,
  errorVisit: 0,
  generation: 0,
  setState: (state) => set({ state }),
  setPartialTranscript: (partialTranscript) => set({ partialTranscript }),
  setLastFinalTranscript: (lastFinalTranscript) => set({ lastFinalTranscript }),
  setError: (errorMessage) => set({ errorMessage, state: "ERROR", errorVisit: currentPageVisit() }),
  raiseGeneration: () => {
    set((s) => ({ generation: s.generation + 1 }));
    return get().generation;
  },
  reset: () => set({ state: "IDLE", partialTranscript: "", lastFinalTranscript: "", errorMessage: null }),
}));

// The live-voice button starts a session from these states and stops it from every other.
export const isLiveVoiceActive = (state: LiveVoiceState) =>
  state !== "IDLE" && state !== "DISCONNECTED" && state !== "ERROR";
