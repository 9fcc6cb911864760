import { useTranslation } from "react-i18next";
import type { WakeStatus } from "../../client/voice/voiceSettingsApi";
import { useVoiceActionsStore, useVoiceDialogStore, type VoiceDialogState } from "../../client/voice/voiceStores";
import { wakeFailureText } from "../../client/voice/wakeStatus";
import { classNames } from "../../components/classNames";
import { LineIcon } from "../../components/LineIcon";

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
// Armed says the wake word is heard only while its helper listens; "starting" and "failed"
// speak for themselves.
export function pillTextKey(state: VoiceDialogState, wake: WakeStatus | null): string | null {
  if (state === "armed") {
    if (wake?.state === "listening") return "armed";
    return wake?.state === "starting" ? "wakeStarting" : null;
  }
  return textKeys[state] ?? null;
}

const microphone = <path d="M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM6 11a6 6 0 0 0 12 0M12 17v4" />;

// The back end's voice dialog state in one line under the orb; while idle, why the wake word
// is not heard when its listener failed.
export function VoiceStatePill() {
  const { t } = useTranslation("chat");
  const state = useVoiceDialogStore((s) => s.state);
  const wake = useVoiceActionsStore((s) => s.wakeStatus);
  const failure = state === "armed" ? wakeFailureText(wake) : null;
  if (failure) {
    return (
      <p className="mv-voice-pill mv-voice-pill--warning" data-state={state} role="status">
        <LineIcon size={14}>{microphone}</LineIcon>
        <span>
          <strong>{failure.title}.</strong> {failure.fix}
        </span>
      </p>
    );
  }
  const key = pillTextKey(state, wake);
  if (!key) return null;
  return (
    <p className={classNames("mv-voice-pill", pulsing.includes(state) && key !== "wakeStarting" && "mv-voice-pill--pulse")} data-state={state}>
      <LineIcon size={14}>{state === "speaking" ? <path d="M4 10v4h4l5 4V6L8 10H4zM16 9a4 4 0 0 1 0 6" /> : microphone}</LineIcon>
      {key === "wakeStarting" ? t("shell:wakeStatus.starting") : t(`pill.${key}`)}
    </p>
  );
}
