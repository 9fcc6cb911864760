import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useGeneralSettings } from "../../../client/api";
import { errorMessage } from "../../../client/errors";
import { hasWindowShell } from "../../../client/transport";
import type { GeneralSettings } from "../../../client/types";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { classNames } from "../../../components/classNames";
import { Toggle } from "../../../components/Toggle";
import { activeLanguage, applyLanguage, type Language } from "../../../texts/language";
import { settingsApi, useAutostartEnabled } from "../api";
import { useOptimisticSetting } from "../useOptimisticSetting";

const languages: { id: Language; labelKey: string }[] = [
  { id: "de", labelKey: "general.german" },
  { id: "en", labelKey: "general.english" },
];

// Autostart is the operating system's (through the window shell), read back after each change.
function useAutostart(): { enabled: boolean | null; toggle: (on: boolean) => Promise<void>; error: string | null } {
  const shell = hasWindowShell();
  const read = useAutostartEnabled(shell);
  const [error, setError] = useState<string | null>(null);
  const toggle = async (on: boolean) => {
    setError(null);
    try {
      await settingsApi.setAutostart(on);
    } catch (failure) {
      setError(errorMessage(failure));
    }
    await read.reload();
  };
  // A read that failed shows autostart as off.
  const enabled = !shell ? null : read.error !== null ? false : read.data;
  return { enabled, toggle, error };
}

export function GeneralCard() {
  const { t } = useTranslation("settings");
  const settings = useOptimisticSetting<GeneralSettings>(useGeneralSettings(), settingsApi.saveGeneralSettings);
  const autostart = useAutostart();

  const current = settings.value;
  if (!current) return <Card className="mv-settings-card">{settings.loadError ?? t("general.loading")}</Card>;

  // The interface follows the button at once and goes back when the save fails.
  const chooseLanguage = async (language: Language) => {
    const previous = activeLanguage();
    applyLanguage(language);
    const saved = await settings.change({ ...current, language });
    if (!saved && previous !== language) applyLanguage(previous);
  };
  const error = settings.error ?? autostart.error;

  return (
    <Card className="mv-settings-card">
      {error && (
        <p className="mv-settings-error" role="alert">
          {error}
        </p>
      )}
      {autostart.enabled !== null && (
        <Toggle
          checked={autostart.enabled}
          onChange={(on) => void autostart.toggle(on)}
          label={t("general.autostart")}
          description={t("general.autostartDescription")}
        />
      )}
      <Toggle
        checked={current.minimizeToTray}
        onChange={(minimizeToTray) => void settings.change({ ...current, minimizeToTray })}
        label={t("general.tray")}
        description={t("general.trayDescription")}
      />
      <div className="mv-settings-row">
        <div className="mv-toggle-row__text">
          <span className="mv-toggle-row__label">{t("general.language")}</span>
          <span className="mv-toggle-row__description">{t("general.languageDescription")}</span>
        </div>
        <div className="mv-settings-actions" role="group" aria-label={t("general.language")}>
          {languages.map(({ id, labelKey }) => (
            <Button
              key={id}
              aria-pressed={current.language === id}
              className={classNames(current.language === id && "mv-button--chosen")}
              onClick={() => void chooseLanguage(id)}
            >
              {t(labelKey)}
            </Button>
          ))}
        </div>
      </div>
    </Card>
  );
}
