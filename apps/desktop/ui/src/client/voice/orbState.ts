import { useChatStore } from "../chat/chatStore";
import type { MicState, SpeakState, VoiceDialogState, VoiceActions } from "./voiceStores";
import { useMicStore, useSpeechStore, useVoiceActionsStore, useVoiceDialogStore } from "./voiceStores";

export type OrbState = "sleep" | "idle" | "listening" | "thinking" | "speaking" | "error";

const listeningDialogStates: readonly VoiceDialogState[] = [
  "listening",
  "speech_detected",
  "follow_up_listening",
  "wake_detected",
  "acknowledging",
  "barge_in_detected",
  "interrupting",
];

// What the orb shows, from the dialog state, the microphone, speech output and the chat turn.
export function orbStateOf(dialog: VoiceDialogState, mic: MicState, speech: SpeakState, streaming: boolean): OrbState {
  if (speech === "speaking") return "speaking";
  if (mic === "error" || dialog === "error" || speech === "error") return "error";
  if (mic === "listening" || mic === "speech_detected" || listeningDialogStates.includes(dialog)) return "listening";
  if (mic === "processing" || dialog === "transcribing" || dialog === "processing" || speech === "synthesizing" || streaming) {
    return "thinking";
  }
  if (mic === "disabled" && dialog === "disabled") return "sleep";
  return "idle";
}

export function useOrbState(): { orbState: OrbState; orbLevel: number } {
  const dialog = useVoiceDialogStore((s) => s.state);
  const mic = useMicStore((s) => s.micState);
  const micLevel = useMicStore((s) => s.level);
  const speech = useSpeechStore((s) => s.speakState);
  const speechLevel = useSpeechStore((s) => s.level);
  const streaming = useChatStore((s) => s.isStreaming);
  const orbState = orbStateOf(dialog, mic, speech, streaming);
  const orbLevel = orbState === "speaking" ? speechLevel : mic === "listening" || mic === "speech_detected" ? micLevel : 0;
  return { orbState, orbLevel };
}

export function orbActionOf(orbState: OrbState, actions: VoiceActions): () => void {
  if (orbState === "speaking" || orbState === "thinking") return actions.stopSpeaking;
  if (orbState === "listening") return actions.stopPushToTalk;
  return actions.startPushToTalk;
}

// The orb's click, or nothing while the voice actions are not published.
export function useOrbAction(orbState: OrbState): (() => void) | undefined {
  const actions = useVoiceActionsStore((s) => s.actions);
  return (actions && orbActionOf(orbState, actions)) ?? undefined;
}
