import { useCallback, useEffect } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Card } from "../../../components/Card";
import { Toggle } from "../../../components/Toggle";
import { configuredVoiceServiceUrl } from "../../../client/voice/voiceService";
import type { SpeechModelStatus } from "../../../client/voice/voiceSettingsApi";
import { settingsApi, useInputDevices, useSpeechModelStatus, useVoiceSettings, type VoiceSettings } from "../api";
import { SettingError } from "../SettingError";
import { useOptimisticSetting } from "../useOptimisticSetting";
import { ListBox } from "./ListBox";
import { MicrophoneTest } from "./MicrophoneTest";
import { PushToTalkKey } from "./PushToTalkKey";
import { SliderField } from "./SliderField";
import { deviceOptions } from "./deviceOptions";
import { decimalText } from "../../../texts/percent";

// Where the offline recognition model belongs and whether it has loaded; none while it is being
// checked (or the question failed). Asked again when the window gains focus: a file put there
// meanwhile is loaded then.
function useSpeechModel(): SpeechModelStatus | null {
  const { data, reload } = useSpeechModelStatus();
  useEffect(() => {
    const check = () => void reload();
    window.addEventListener("focus", check);
    return () => window.removeEventListener("focus", check);
  }, [reload]);
  return data;
}

// What the model's state means for push-to-talk and the wake word, with the file's place.
function SpeechModelNotice({ model }: { model: SpeechModelStatus | null }) {
  const { t } = useTranslation("settingsVoice");
  if (!model) return <p className="mv-settings-muted">{t("input.modelChecking")}</p>;
  if (model.state === "ready") {
    return (
      <p className="mv-settings-muted">
        {t("input.modelReady")} <code>{model.path}</code>
      </p>
    );
  }
  const missing = model.state === "missing";
  return (
    <div className="mv-settings-notice mv-settings-notice--warning" role="status">
      <strong>{t(missing ? "input.modelMissingTitle" : "input.modelUnloadableTitle")}</strong>
      {missing ? (
        <p>
          {t("input.modelMissing")} <code>{model.path}</code>
        </p>
      ) : (
        <p>{model.detail}</p>
      )}
      <p>{t(configuredVoiceServiceUrl ? "input.modelNeededWithCloud" : "input.modelNeeded")}</p>
    </div>
  );
}

export function VoiceInputCard() {
  const { t } = useTranslation("settingsVoice");
  const setting = useOptimisticSetting(useVoiceSettings(), settingsApi.saveVoiceSettings);
  const microphones = useInputDevices().data ?? [];
  const model = useSpeechModel();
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
      <SpeechModelNotice model={model} />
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
