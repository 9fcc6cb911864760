import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Card } from "../../../components/Card";
import { Toggle } from "../../../components/Toggle";
import { settingsApi, type VoiceSettings } from "../api";
import { SettingError } from "../SettingError";
import { useLoadedSetting } from "../useLoadedSetting";
import { ListBox } from "./ListBox";
import { MicrophoneTest } from "./MicrophoneTest";
import { PushToTalkKey } from "./PushToTalkKey";
import { SliderField } from "./SliderField";
import { deviceOptions, useDeviceNames } from "./useDeviceNames";
import { decimalText } from "../../../texts/percent";

// Whether the offline recognition model is installed; none while unknown (or the question failed).
function useSttModelAvailable(): boolean | null {
  const [available, setAvailable] = useState<boolean | null>(null);
  useEffect(() => {
    let live = true;
    settingsApi.localSttModelAvailable().then(
      (answer) => live && setAvailable(answer),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  return available;
}

export function VoiceInputCard() {
  const { t } = useTranslation("settingsVoice");
  const setting = useLoadedSetting(settingsApi.getVoiceSettings, settingsApi.saveVoiceSettings);
  const microphones = useDeviceNames(settingsApi.listInputDevices);
  const modelAvailable = useSttModelAvailable();
  const current = setting.value;
  const { change } = setting;
  const saveKey = useCallback(
    (pushToTalkKey: string) => current && void change({ ...current, pushToTalkKey }),
    [current, change],
  );
  if (!current) return <Card className="mv-settings-card">{t("input.loading")}</Card>;
  const save = (next: Partial<VoiceSettings>) => void setting.change({ ...current, ...next });

  return (
    <Card className="mv-settings-card">
      <SettingError error={setting.error} />
      <h4 className="mv-settings-card__title">{t("input.title")}</h4>
      <p className="mv-settings-card__description">{t("input.description")}</p>
      <Toggle checked={current.enabled} onChange={(enabled) => save({ enabled })} label={t("input.enable")} />
      {!current.enabled && <Badge tone="warning">{t("input.disabled")}</Badge>}
      {modelAvailable === false && (
        <div className="mv-settings-notice mv-settings-notice--warning" role="status">
          <strong>{t("input.modelMissingTitle")}</strong>
          <p>{t("input.modelMissing")}</p>
        </div>
      )}
      <ListBox
        label={t("input.microphone")}
        value={current.inputDevice}
        options={deviceOptions(microphones, t("device.systemDefault"))}
        onChange={(inputDevice) => save({ inputDevice })}
      />
      <MicrophoneTest deviceName={current.inputDevice} />
      <SliderField
        label={t("input.vad", { value: decimalText(current.vadSensitivity, 2) })}
        value={current.vadSensitivity}
        min={0}
        max={1}
        step={0.05}
        onCommit={(vadSensitivity) => save({ vadSensitivity })}
      />
      <PushToTalkKey value={current.pushToTalkKey} onChange={saveKey} />
    </Card>
  );
}
