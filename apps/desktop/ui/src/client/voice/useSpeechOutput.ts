import i18n from "i18next";
import { useCallback, useEffect, useLayoutEffect, useRef } from "react";
import { useDomainReload } from "../../refresh/useDomainReload";
import { trailingMessagesMs } from "../channel";
import { hasChosenVoice } from "../identity";
import { useIdentityStore } from "../identityStore";
import { voiceSettingsApi, type SpeechMessage } from "./voiceSettingsApi";
import { useSpeechStore, type SpeakState } from "./voiceStores";

export type { SpeechMessage };

export interface SpeechOutput {
  speak: (messageId: number, text: string) => Promise<void>;
  stop: () => void;
  speakIfAutoEnabled: (messageId: number, text: string) => void;
  speakState: SpeakState;
  speakingMessageId: number | null;
}

// Shared by every user of the hook: only the newest utterance writes to the store, since a
// stopped one may still report its end after the next has begun.
let newestUtterance = 0;

const errorKeys: Record<string, string> = {
  model_unavailable: "speech.modelUnavailable",
  audio_device: "speech.audioDevice",
  synthesis_failed: "speech.synthesisFailed",
};

function speechErrorText(message: { kind: string; message: string }): string {
  const own = typeof message.message === "string" ? message.message.trim() : "";
  return own || i18n.t(`shell:${errorKeys[message.kind] ?? "speech.unexpected"}`);
}

// The kinds that say no output exists here, rather than that this answer failed.
const missingOutputKinds = new Set(["model_unavailable", "audio_device"]);
const saysOutputMissing = (message: SpeechMessage) => message.type === "error" && missingOutputKinds.has(message.kind);

// One utterance's channel into the speech store; `onDone` runs when it was spoken to the end.
export function applySpeechMessage(message: SpeechMessage, onDone: () => void): void {
  const speech = useSpeechStore.getState();
  switch (message.type) {
    case "synthesizing":
      speech.setSpeakState(message.type);
      break;
    case "speaking":
      speech.setUnavailable(null);
      speech.setSpeakState(message.type);
      break;
    case "amplitude":
      speech.setLevel(typeof message.level === "number" ? message.level : 0);
      break;
    case "done":
      speech.reset();
      onDone();
      break;
    case "cancelled":
      speech.reset();
      break;
    case "error":
      if (saysOutputMissing(message)) speech.setUnavailable(speechErrorText(message));
      else speech.setError(speechErrorText(message));
      break;
  }
}

function useSpeechFlags() {
  const flags = useRef({ enabled: true, autoSpeak: false });
  const load = useCallback(
    () =>
      voiceSettingsApi.getTtsSettings().then((tts) => {
        flags.current = { enabled: tts.enabled !== false, autoSpeak: tts.autoSpeak === true };
      }),
    [],
  );
  useDomainReload("settings", load);
  useEffect(() => {
    const reload = () => void load().catch(() => {});
    window.addEventListener("focus", reload);
    return () => window.removeEventListener("focus", reload);
  }, [load]);
  return flags;
}

// Reads messages aloud through the back end.
export function useSpeechOutput(onDone: () => void): SpeechOutput {
  const latest = useRef(onDone);
  useLayoutEffect(() => {
    latest.current = onDone;
  });
  const flags = useSpeechFlags();
  const speakState = useSpeechStore((s) => s.speakState);
  const speakingMessageId = useSpeechStore((s) => s.speakingMessageId);

  // `automatic`: read out unasked after an answer. When that fails, speech output counts as
  // unavailable, so that the next answers do not fail the same way and the settings say why.
  const speak = useCallback(
    async (messageId: number, text: string, automatic = false) => {
      if (!flags.current.enabled || text.trim() === "") return;
      const utterance = ++newestUtterance;
      const speech = useSpeechStore.getState();
      speech.setSpeakingMessageId(messageId);
      speech.setSpeakState("synthesizing");
      await voiceSettingsApi.stopSpeaking().catch(() => {});
      let outputMissing = false;
      let heardEnd = () => {};
      const ended = new Promise<void>((resolve) => (heardEnd = resolve));
      try {
        await voiceSettingsApi.speakText(text, (message) => {
          outputMissing ||= saysOutputMissing(message) || (automatic && message.type === "error");
          if (automatic && message.type === "error" && !saysOutputMissing(message)) speech.setUnavailable(speechErrorText(message));
          if (utterance === newestUtterance) applySpeechMessage(message, () => latest.current());
          if (message.type === "error") heardEnd();
        });
      } catch {
        // The channel's own word may trail the command's answer; a missing output that it names
        // is no failure of this answer.
        await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, trailingMessagesMs))]);
        if (utterance === newestUtterance && !outputMissing) speech.setError(i18n.t("shell:speech.commandFailed"));
      }
    },
    [flags],
  );

  const stop = useCallback(() => {
    newestUtterance += 1;
    void voiceSettingsApi.stopSpeaking().catch(() => {});
    useSpeechStore.getState().reset();
  }, []);

  // Not while no voice is chosen, nor while speech output is known to be unavailable.
  const speakIfAutoEnabled = useCallback(
    (messageId: number, text: string) => {
      if (!flags.current.autoSpeak || !hasChosenVoice(useIdentityStore.getState().identity)) return;
      if (useSpeechStore.getState().unavailable === null) void speak(messageId, text, true);
    },
    [flags, speak],
  );

  return { speak, stop, speakIfAutoEnabled, speakState, speakingMessageId };
}
