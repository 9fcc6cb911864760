import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { useVoiceTest } from "./useVoiceTest";

// "Stimme testen": the sample greeting through the back end's speech output.
export function VoiceTest({ disabled }: { disabled: boolean }) {
  const { t } = useTranslation("settingsVoice");
  const test = useVoiceTest();
  return (
    <div className="mv-settings-field" role="group" aria-label={t("output.voiceTest")}>
      <span>{t("output.voiceTest")}</span>
      <div className="mv-settings-inline">
        <Button
          disabled={disabled && !test.speaking}
          onClick={() => (test.speaking ? test.stop() : test.start(t("output.sample")))}
        >
          {test.speaking ? t("output.stop") : t("output.test")}
        </Button>
      </div>
      {test.failure && (
        <p className="mv-settings-error" role="alert">
          {t(`output.${test.failure}`)}
        </p>
      )}
    </div>
  );
}
