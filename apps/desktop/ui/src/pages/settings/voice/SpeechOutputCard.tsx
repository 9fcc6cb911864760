import type { TFunction } from "i18next";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Toggle } from "../../../components/Toggle";
import { settingsApi, useOutputDevices, useTtsSettings, type TtsSettings } from "../api";
import { SettingError } from "../SettingError";
import { useOptimisticSetting } from "../useOptimisticSetting";
import { ListBox } from "./ListBox";
import { isMicrophoneChannel } from "./microphoneChannel";
import { SliderField } from "./SliderField";
import { deviceOptions } from "./deviceOptions";
import { VoiceTest } from "./VoiceTest";
import { decimalText } from "../../../texts/percent";
import { useSpeechStore } from "../../../client/voice/voiceStores";
import { hasChosenVoice } from "../../../client/identity";
import { useIdentityStore } from "../../../client/identityStore";

// Why answers are not read aloud although the switch is on: no voice chosen, or no output.
function autoSpeakNote(on: boolean, voiceChosen: boolean, unavailable: string | null, t: TFunction): string | undefined {
  if (!on) return undefined;
  if (!voiceChosen) return t("output.autoSpeakNoVoice");
  return unavailable ? t("output.autoSpeakPaused", { reason: unavailable }) : undefined;
}

export function SpeechOutputCard() {
  const { t } = useTranslation("settingsVoice");
  const setting = useOptimisticSetting(useTtsSettings(), settingsApi.saveTtsSettings);
  const speakers = useOutputDevices().data ?? [];
  const unavailable = useSpeechStore((s) => s.unavailable);
  const voiceChosen = useIdentityStore((s) => hasChosenVoice(s.identity));
  const current = setting.value;
  if (!current) return <Card className="mv-settings-card">{t("output.loading")}</Card>;
  const save = (next: Partial<TtsSettings>) => void setting.change({ ...current, ...next });

  return (
    <Card className="mv-settings-card">
      <SettingError error={setting.error} />
      <h4 className="mv-settings-card__title">{t("output.title")}</h4>
      <p className="mv-settings-card__description">{t("output.description")}</p>
      <Toggle checked={current.enabled} onChange={(enabled) => save({ enabled })} label={t("output.enable")} />
      {!current.enabled && <Badge tone="warning">{t("output.disabled")}</Badge>}
      <Toggle
        checked={current.autoSpeak}
        disabled={!current.enabled}
        onChange={(autoSpeak) => save({ autoSpeak })}
        label={t("output.autoSpeak")}
        description={autoSpeakNote(current.autoSpeak, voiceChosen, unavailable, t)}
      />
      <Toggle
        checked={current.greetOnStartup}
        disabled={!current.enabled}
        onChange={(greetOnStartup) => save({ greetOnStartup })}
        label={t("output.greet")}
        description={t("output.greetHint")}
      />
      <ListBox
        label={t("output.device")}
        value={current.outputDevice}
        options={deviceOptions(speakers, t("device.systemDefault"))}
        onChange={(outputDevice) => save({ outputDevice })}
      />
      {isMicrophoneChannel(current.outputDevice) && (
        <div className="mv-settings-notice mv-settings-notice--warning" role="alert">
          <p>{t("output.micChannel")}</p>
          <Button onClick={() => save({ outputDevice: null })}>{t("output.resetDevice")}</Button>
        </div>
      )}
      <SliderField
        label={t("output.volume", { value: Math.round(current.volume * 100) })}
        value={current.volume}
        min={0}
        max={1}
        step={0.05}
        onCommit={(volume) => save({ volume })}
      />
      <SliderField
        label={t("output.speed", { value: decimalText(current.speed, 2) })}
        hint={t("output.speedHint")}
        value={current.speed}
        min={0.7}
        max={1.5}
        step={0.05}
        onCommit={(speed) => save({ speed })}
      />
      <VoiceTest disabled={!current.enabled} />
    </Card>
  );
}
