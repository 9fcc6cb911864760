import type { PointerEvent } from "react";
import { useTranslation } from "react-i18next";
import { isLiveVoiceActive, useLiveVoiceStore } from "../../client/voice/liveVoiceStore";
import { voiceSettingsApi } from "../../client/voice/voiceSettingsApi";
import { useMicStore, useSpeechStore, useVoiceActionsStore } from "../../client/voice/voiceStores";
import { classNames } from "../classNames";
import { LineIcon } from "../LineIcon";
import { usePageMessage, VoiceNotice } from "./VoiceNotice";

const microphone = (
  <LineIcon size={18}>
    <path d="M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM6 11a6 6 0 0 0 12 0M12 17v4" />
  </LineIcon>
);

// Live voice on and off; the label tells the session's state. Why it failed stands under the
// buttons (VoiceNotice); a failure of another page leaves the button ready to start.
export function LiveVoiceButton() {
  const { t } = useTranslation("shell");
  const state = useLiveVoiceStore((s) => s.state);
  const error = usePageMessage(
    useLiveVoiceStore((s) => s.errorMessage),
    useLiveVoiceStore((s) => s.errorVisit),
  );
  const actions = useVoiceActionsStore((s) => s.actions);
  const active = isLiveVoiceActive(state);
  const shown = state === "ERROR" && error === null ? "IDLE" : state;
  const label = t(`liveVoice.state.${shown}`);
  return (
    <span className="mv-live-voice">
      <button
        type="button"
        className={classNames("mv-round-button", active && "mv-round-button--active")}
        aria-label={t("liveVoice.button")}
        aria-pressed={active}
        data-state={state}
        title={error ?? label}
        disabled={!actions}
        onClick={() => (active ? actions?.stopLiveVoice() : actions?.startLiveVoice())}
      >
        {microphone}
        {active && <span className="mv-live-voice__dot" aria-hidden="true" />}
      </button>
      <span className="mv-live-voice__label" role="status">
        {label}
      </span>
    </span>
  );
}

// Hold to talk: the back end records until the pointer lets go or leaves the button.
export function PushToTalkButton() {
  const { t } = useTranslation("shell");
  const micState = useMicStore((s) => s.micState);
  const level = useMicStore((s) => s.level);
  const actions = useVoiceActionsStore((s) => s.actions);
  const listening = micState === "listening" || micState === "speech_detected";
  const label = t(`pushToTalk.${micState}`);
  const press = (event: PointerEvent) => {
    event.preventDefault();
    actions?.startPushToTalk();
  };
  return (
    <button
      type="button"
      className={classNames("mv-round-button", "mv-ptt", listening && "mv-ptt--listening")}
      aria-label={label}
      title={label}
      disabled={micState === "disabled" || !actions}
      onPointerDown={press}
      onPointerUp={() => actions?.stopPushToTalk()}
      onPointerLeave={() => listening && actions?.stopPushToTalk()}
      style={listening ? { boxShadow: `0 0 0 ${2 + 6 * level}px var(--mv-accent)` } : undefined}
    >
      {microphone}
    </button>
  );
}

// The wake word on and off: the stored section with its switch turned, which also starts or
// stops the back end's listener.
export function WakeWordToggle() {
  const { t } = useTranslation("shell");
  const wakeEnabled = useVoiceActionsStore((s) => s.wakeEnabled);
  const setWakeEnabled = useVoiceActionsStore((s) => s.setWakeEnabled);
  const toggle = async () => {
    const stored = await voiceSettingsApi.getWakeWordSettings();
    await voiceSettingsApi.saveWakeWordSettings({ ...stored, enabled: !stored.enabled });
    setWakeEnabled(!stored.enabled);
  };
  const label = t(wakeEnabled ? "wakeWord.turnOff" : "wakeWord.turnOn");
  return (
    <button
      type="button"
      className={classNames("mv-round-button", wakeEnabled === true && "mv-round-button--active")}
      aria-label={label}
      aria-pressed={wakeEnabled === true}
      title={label}
      disabled={wakeEnabled === null}
      onClick={() => void toggle().catch(() => {})}
    >
      <LineIcon size={18}>
        <path d="M4 12h2M8 8v8M12 5v14M16 8v8M20 12h-2" />
      </LineIcon>
    </button>
  );
}

// Shown while an answer is prepared or spoken: ends speech output.
function InterruptButton() {
  const { t } = useTranslation("shell");
  const speakState = useSpeechStore((s) => s.speakState);
  const actions = useVoiceActionsStore((s) => s.actions);
  if (speakState !== "synthesizing" && speakState !== "speaking") return null;
  const label = t("speech.interrupt");
  return (
    <button type="button" className="mv-round-button" aria-label={label} title={label} onClick={() => actions?.stopSpeaking()}>
      <LineIcon size={18}>
        <rect x="7" y="7" width="10" height="10" rx="1.5" />
      </LineIcon>
    </button>
  );
}

// The voice buttons of the chat page and the business pages, and under them what went wrong
// with them. The push-to-talk button needs the local speech model.
export function VoiceControls() {
  const localSttAvailable = useVoiceActionsStore((s) => s.localSttAvailable);
  return (
    <div className="mv-voice">
      <div className="mv-voice-controls">
        <LiveVoiceButton />
        {localSttAvailable !== false && <PushToTalkButton />}
        <WakeWordToggle />
        <InterruptButton />
      </div>
      <VoiceNotice />
    </div>
  );
}
