import { useCallback, useEffect, useRef, useState } from "react";
import { settingsApi, type SpeechMessage } from "../api";

export type VoiceTestFailure = "noLocalVoice" | "speakFailed";

// The voice test of the output card: speaks the sample through the back end's speech output
// until it is done, stopped or has failed.
export function useVoiceTest() {
  const [speaking, setSpeaking] = useState(false);
  const [failure, setFailure] = useState<VoiceTestFailure | null>(null);
  const speakingRef = useRef(false);
  const latest = useRef(0); // the test the messages must belong to

  const finish = useCallback(() => {
    speakingRef.current = false;
    setSpeaking(false);
  }, []);

  const start = useCallback(
    (text: string) => {
      const test = ++latest.current;
      speakingRef.current = true;
      setSpeaking(true);
      setFailure(null);
      // The error message names the kind; it may come after the call's own refusal.
      const onMessage = (message: SpeechMessage) => {
        if (test !== latest.current) return;
        if (message.type === "done" || message.type === "cancelled") finish();
        if (message.type === "error") {
          setFailure(message.kind === "model_unavailable" ? "noLocalVoice" : "speakFailed");
          finish();
        }
      };
      settingsApi.speakText(text, onMessage).then(
        () => test === latest.current && finish(),
        () => {
          if (test !== latest.current) return;
          setFailure((known) => known ?? "speakFailed");
          finish();
        },
      );
    },
    [finish],
  );

  const stop = useCallback(() => {
    latest.current += 1;
    void settingsApi.stopSpeaking().catch(() => undefined);
    finish();
  }, [finish]);

  useEffect(
    () => () => {
      if (speakingRef.current) void settingsApi.stopSpeaking().catch(() => undefined);
    },
    [],
  );

  return { speaking, failure, start, stop };
}
