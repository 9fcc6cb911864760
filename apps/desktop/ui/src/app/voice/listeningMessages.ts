import i18n from "i18next";
import type { VoiceEvent } from "../../client/chatTypes";
import { useMicStore } from "../../client/voice/voiceStores";

const errorKeys: Record<string, string> = {
  no_microphone: "voice.noMicrophone",
  no_audio_service: "voice.noAudioService",
  audio_device: "voice.microphoneFailed",
  transcription_failed: "voice.transcriptionFailed",
};

// A speech model that is missing or does not load is a notice (the microphone stays ready), in
// the back end's words, which name the file; every other failure is an error of the
// microphone.
export function showListeningFailure(kind: string, message?: string): void {
  const mic = useMicStore.getState();
  const own = typeof message === "string" ? message.trim() : "";
  if (kind === "model_unavailable") mic.setNotice(own || i18n.t("shell:voice.modelUnavailable"));
  else mic.setError(i18n.t(`shell:${errorKeys[kind] ?? "voice.unexpected"}`));
}

// The messages of one listening turn, from the push-to-talk channel or the "voice-event" event.
// `onFinal` gets the trimmed, non-empty final transcript; `onEnded` runs when the turn failed.
export function handleListeningMessage(
  message: VoiceEvent,
  onFinal: (text: string) => void,
  onEnded: () => void = () => {},
): void {
  const mic = useMicStore.getState();
  switch (message.type) {
    case "listening":
    case "speech_detected":
    case "processing":
      mic.setMicState(message.type);
      break;
    case "level":
      mic.setLevel(typeof message.value === "number" ? message.value : 0);
      break;
    case "partial_transcript":
      mic.setLiveTranscript(message.text);
      break;
    case "final_transcript": {
      mic.reset();
      const text = message.text.trim();
      if (text !== "") onFinal(text);
      break;
    }
    case "cancelled":
      mic.reset();
      break;
    case "error":
      onEnded();
      mic.reset();
      showListeningFailure(message.kind, message.message);
      break;
  }
}
