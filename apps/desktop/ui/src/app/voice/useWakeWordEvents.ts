import { useEffect, useLayoutEffect, useRef } from "react";
import { api } from "../../client/api";
import type { VoiceEvent } from "../../client/chatTypes";
import { listen } from "../../client/transport";
import { voiceSettingsApi } from "../../client/voice/voiceSettingsApi";
import { useMicStore } from "../../client/voice/voiceStores";
import { handleListeningMessage } from "./listeningMessages";

// Saying one of these ends a hands-free conversation; it is not sent to the chat.
const endPhrases = new Set(["danke mirevast", "das wars", "das war's", "stopp mirevast", "mirevast stopp", "beenden"]);

export function isEndPhrase(text: string): boolean {
  return endPhrases.has(text.trim().toLowerCase().replace(/[.!?]+$/, ""));
}

// After an answer to a wake-word turn has been spoken to its end, the user may reply without
// the wake word: the back end listens once more, and the reply comes as a "voice-event".
export function listenForFollowUp(): void {
  if (useMicStore.getState().lastTurnOrigin === "wake_word") void api.startFollowUpListening().catch(() => {});
}

// Hands-free turns reach the page as "voice-event"; Escape anywhere ends listening.
export function useWakeWordEvents(onFinal: (text: string) => void): void {
  const latest = useRef(onFinal);
  useLayoutEffect(() => {
    latest.current = onFinal;
  });

  useEffect(
    () =>
      listen<VoiceEvent>("voice-event", (message) =>
        handleListeningMessage(message, (text) => {
          if (!isEndPhrase(text)) latest.current(text);
        }),
      ),
    [],
  );

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      useMicStore.getState().setLastTurnOrigin("typed");
      void api.cancelListening().catch(() => {});
      void voiceSettingsApi.stopSpeaking().catch(() => {});
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
