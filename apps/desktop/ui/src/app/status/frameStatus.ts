import type { CloudSessionStatus } from "../../client/types";
import type { MicState, SpeakState } from "../../client/voice/voiceStores";

// What the status island, the processes and the notifications say, derived from the voice
// stores, the cloud session and the browser view's online flag. Nothing here is stored.

export type FrameStatus = "idle" | "listening" | "thinking" | "speaking" | "warning" | "error" | "unreachable";

// Without a model that answers the assistant is not ready (the chat knows since when).
export function frameStatusOf(mic: MicState, speech: SpeakState, modelUnreachable = false): FrameStatus {
  if (mic === "error" || speech === "error") return "error";
  if (mic === "disabled") return "warning";
  if (speech === "speaking") return "speaking";
  if (speech === "synthesizing" || mic === "processing") return "thinking";
  if (mic === "listening" || mic === "speech_detected") return "listening";
  return modelUnreachable ? "unreachable" : "idle";
}

export interface ActiveProcess {
  id: string;
  labelKey: string;
}

export function activeProcessesOf(mic: MicState, speech: SpeakState): ActiveProcess[] {
  const processes: ActiveProcess[] = [];
  if (mic === "listening" || mic === "speech_detected") processes.push({ id: "mic", labelKey: "island.micListening" });
  if (mic === "processing") processes.push({ id: "stt", labelKey: "island.sttProcessing" });
  if (speech === "synthesizing") processes.push({ id: "tts-synth", labelKey: "island.ttsSynthesizing" });
  if (speech === "speaking") processes.push({ id: "tts-speak", labelKey: "island.ttsSpeaking" });
  return processes;
}

export type ConnectionTone = "error" | "success" | "warning" | "primary";

export interface Connection {
  key: "offline" | "cloud" | "cloudAway" | "signedOut" | "local";
  tone: ConnectionTone;
  trouble: boolean;
}

// `cloudAway`: a read found the signed-in account's cloud unreachable, and it has not answered since.
export function connectionOf(online: boolean, session: CloudSessionStatus | null, cloudAway = false): Connection | null {
  if (!session) return null;
  if (!online) return { key: "offline", tone: "error", trouble: true };
  if (session.cloudEnabled && session.authenticated && cloudAway) return { key: "cloudAway", tone: "error", trouble: true };
  if (session.cloudEnabled && session.authenticated) return { key: "cloud", tone: "success", trouble: false };
  if (session.cloudEnabled) return { key: "signedOut", tone: "warning", trouble: true };
  return { key: "local", tone: "primary", trouble: false };
}

export interface FrameNotification {
  id: "voice-error" | "tts-error" | "cloud-unauth";
  type: "system" | "security";
  // A text key with the value it is filled with.
  messageKey: string;
  detail?: string;
}

// "Cloud-Modus aktiv, aber nicht angemeldet" is true of someone whose session was lost: not of a
// first start, where cloud mode is on by default and nobody signed in yet, nor of someone who
// signed out.
export function notificationsOf(
  micError: string | null,
  speechError: string | null,
  session: CloudSessionStatus | null,
  dismissed: ReadonlySet<string>,
  sessionExpected = true,
): FrameNotification[] {
  const all: FrameNotification[] = [];
  if (micError) all.push({ id: "voice-error", type: "system", messageKey: "notifications.voiceError", detail: micError });
  if (speechError) all.push({ id: "tts-error", type: "system", messageKey: "notifications.ttsError", detail: speechError });
  if (session?.cloudEnabled && !session.authenticated && sessionExpected) {
    all.push({ id: "cloud-unauth", type: "security", messageKey: "notifications.cloudUnauth" });
  }
  return all.filter((notification) => !dismissed.has(notification.id));
}

export const countBadge = (count: number) => (count > 9 ? "9+" : String(count));
