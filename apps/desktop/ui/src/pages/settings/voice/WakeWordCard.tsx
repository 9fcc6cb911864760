import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Card } from "../../../components/Card";
import { Select } from "../../../components/Select";
import { Toggle } from "../../../components/Toggle";
import { settingsApi, type WakeWordSettings } from "../api";
import { SettingError } from "../SettingError";
import { useLoadedSetting } from "../useLoadedSetting";
import { ListBox } from "./ListBox";
import { SliderField } from "./SliderField";
import { deviceOptions, useDeviceNames } from "./useDeviceNames";
import { WakeWordTest } from "./WakeWordTest";

const acknowledgments: WakeWordSettings["acknowledgment"][] = ["none", "sound", "voice", "both"];
const bargeInModes: WakeWordSettings["bargeInMode"][] = ["manual", "wake_interrupt", "natural"];

// The listener's microphone is its own; a new one takes effect when the wake word is next
// switched on.
export function WakeWordCard() {
  const { t } = useTranslation("settingsVoice");
  const setting = useLoadedSetting(settingsApi.getWakeWordSettings, settingsApi.saveWakeWordSettings);
  const microphones = useDeviceNames(settingsApi.listInputDevices);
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
      <ListBox
        label={t("wake.microphone")}
        value={current.inputDevice}
        options={deviceOptions(microphones, t("device.systemDefault"))}
        onChange={(inputDevice) => save({ inputDevice })}
      />
      {!off && <WakeWordTest />}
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
