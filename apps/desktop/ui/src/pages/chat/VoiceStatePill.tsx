import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useVoiceDialogStore, type VoiceDialogState } from "../../client/voice/voiceStores";
import { classNames } from "../../components/classNames";
import { LineIcon } from "../../components/LineIcon";
import { chatApi } from "./chatApi";

const textKeys: Partial<Record<VoiceDialogState, string>> = {
  armed: "armed",
  wake_detected: "waking",
  acknowledging: "waking",
  transcribing: "transcribing",
  processing: "processing",
  speaking: "speaking",
  barge_in_detected: "interrupted",
  interrupting: "interrupted",
  follow_up_listening: "followUp",
  conversation_idle: "conversationIdle",
};

const pulsing: readonly VoiceDialogState[] = ["armed", "wake_detected", "acknowledging", "follow_up_listening"];

// The key of the pill's text, or null while it is hidden (listening is on the status line).
export function pillTextKey(state: VoiceDialogState, wakeEnabled: boolean): string | null {
  if (state === "armed" && !wakeEnabled) return null;
  return textKeys[state] ?? null;
}

// The back end's voice dialog state in one line under the orb.
export function VoiceStatePill() {
  const { t } = useTranslation("chat");
  const state = useVoiceDialogStore((s) => s.state);
  const [wakeEnabled, setWakeEnabled] = useState(false);
  useEffect(() => {
    let mounted = true;
    chatApi.getWakeWordEnabled().then(
      (enabled) => mounted && setWakeEnabled(enabled),
      () => {},
    );
    return () => {
      mounted = false;
    };
  }, [state]);
  const key = pillTextKey(state, wakeEnabled);
  if (!key) return null;
  return (
    <p className={classNames("mv-voice-pill", pulsing.includes(state) && "mv-voice-pill--pulse")} data-state={state}>
      <LineIcon size={14}>
        {state === "speaking" ? (
          <path d="M4 10v4h4l5 4V6L8 10H4zM16 9a4 4 0 0 1 0 6" />
        ) : (
          <path d="M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM6 11a6 6 0 0 0 12 0M12 17v4" />
        )}
      </LineIcon>
      {t(`pill.${key}`)}
    </p>
  );
}
