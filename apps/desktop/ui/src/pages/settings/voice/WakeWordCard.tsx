import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import type { WakeStatus } from "../../../client/voice/voiceSettingsApi";
import { useVoiceActionsStore } from "../../../client/voice/voiceStores";
import { wakeFailureText } from "../../../client/voice/wakeStatus";
import { Badge } from "../../../components/Badge";
import { Card } from "../../../components/Card";
import { Select } from "../../../components/Select";
import { Toggle } from "../../../components/Toggle";
import { settingsApi, useInputDevices, useWakeWordSettings, type WakeWordSettings } from "../api";
import { SettingError } from "../SettingError";
import { useOptimisticSetting } from "../useOptimisticSetting";
import { ListBox } from "./ListBox";
import { SliderField } from "./SliderField";
import { deviceOptions } from "./deviceOptions";
import { WakeWordTest } from "./WakeWordTest";

const acknowledgments: WakeWordSettings["acknowledgment"][] = ["none", "sound", "voice", "both"];
const bargeInModes: WakeWordSettings["bargeInMode"][] = ["manual", "wake_interrupt", "natural"];

// Whether the wake word is heard, and why not, under its switch.
function WakeStatusNotice({ status }: { status: WakeStatus | null }) {
  const { t } = useTranslation("shell");
  const failure = wakeFailureText(status);
  if (failure) {
    return (
      <div className="mv-settings-notice mv-settings-notice--warning" role="status">
        <strong>{failure.title}</strong>
        <p>{failure.fix}</p>
      </div>
    );
  }
  if (status?.state !== "listening" && status?.state !== "starting") return null;
  return <p className="mv-settings-muted">{t(`wakeStatus.${status.state}`)}</p>;
}

// The listener's microphone is its own; a new one takes effect when the wake word is next
// switched on. The listener switches the stored wake word off when its model is missing: the
// card reads the section again then.
export function WakeWordCard() {
  const { t } = useTranslation("settingsVoice");
  const wake = useWakeWordSettings();
  const setting = useOptimisticSetting(wake, settingsApi.saveWakeWordSettings);
  const microphones = useInputDevices().data ?? [];
  const status = useVoiceActionsStore((s) => s.wakeStatus);
  const modelMissing = status?.state === "failed" && status.reason === "model_missing";
  const readAgain = wake.reload;
  useEffect(() => {
    if (modelMissing) void readAgain();
  }, [modelMissing, readAgain]);
  const current = setting.value;
  if (!current) return <Card className="mv-settings-card">{setting.loadError ?? t("wake.loading")}</Card>;
  const save = (next: Partial<WakeWordSettings>) => void setting.change({ ...current, ...next });
  const off = !current.enabled;
  const seconds = current.followUpTimeoutSecs;

  return (
    <Card className="mv-settings-card">
      <SettingError error={setting.error} />
      <h4 className="mv-settings-card__title">{t("wake.title")}</h4>
      <p className="mv-settings-card__description">{t("wake.description")}</p>
      <Toggle checked={current.enabled} onChange={(enabled) => save({ enabled })} label={t("wake.enable")} />
      {off && <Badge tone="warning">{t("wake.disabled")}</Badge>}
      {(!off || modelMissing) && <WakeStatusNotice status={status} />}
      <ListBox
        label={t("wake.microphone")}
        value={current.inputDevice}
        options={deviceOptions(microphones, t("device.systemDefault"))}
        onChange={(inputDevice) => save({ inputDevice })}
      />
      {!off && status?.state === "listening" && <WakeWordTest />}
      <label className="mv-settings-field">
        <span>{t("wake.acknowledgment")}</span>
        <Select
          value={current.acknowledgment}
          disabled={off}
          onChange={(event) => save({ acknowledgment: event.target.value as WakeWordSettings["acknowledgment"] })}
        >
          {acknowledgments.map((id) => (
            <option key={id} value={id}>
              {t(`wake.ack_${id}`)}
            </option>
          ))}
        </Select>
      </label>
      <SliderField
        label={`${t("wake.followUp")} ${seconds === 0 ? t("wake.followUpOff") : t("wake.followUpWindow", { seconds })}`}
        value={seconds}
        min={0}
        max={15}
        step={1}
        disabled={off}
        onCommit={(followUpTimeoutSecs) => save({ followUpTimeoutSecs })}
      />
      <label className="mv-settings-field">
        <span>{t("wake.bargeIn")}</span>
        <Select
          value={current.bargeInMode}
          onChange={(event) => save({ bargeInMode: event.target.value as WakeWordSettings["bargeInMode"] })}
        >
          {bargeInModes.map((id) => (
            <option key={id} value={id}>
              {t(`wake.barge_${id}`)}
            </option>
          ))}
        </Select>
      </label>
      {current.bargeInMode === "natural" && <p className="mv-settings-muted">{t("wake.naturalNote")}</p>}
    </Card>
  );
}
