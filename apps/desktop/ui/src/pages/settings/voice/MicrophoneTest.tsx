import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { useMicrophoneTest } from "./useMicrophoneTest";

const failureKeys = {
  notFound: "input.micNotFound",
  noAudioService: "input.micNoAudioService",
  openFailed: "input.micOpenFailed",
} as const;

// "Mikrofontest": a level bar for the chosen microphone while the user speaks.
export function MicrophoneTest({ deviceName }: { deviceName: string | null }) {
  const { t } = useTranslation("settingsVoice");
  const test = useMicrophoneTest();
  const failure = test.failure;
  const failureText = failure === null ? null : typeof failure === "string" ? t(failureKeys[failure]) : failure.text;

  return (
    <div className="mv-settings-field" role="group" aria-label={t("input.micTest")}>
      <span>{t("input.micTest")}</span>
      <div className="mv-settings-inline">
        <Button onClick={() => (test.running ? test.stop() : test.start(deviceName))}>
          {test.running ? t("input.stop") : t("input.test")}
        </Button>
        <div
          className="mv-level-meter"
          role="meter"
          aria-label={t("input.micLevel")}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(test.percent)}
        >
          <div className="mv-level-meter__bar" style={{ width: `${test.percent}%` }} />
        </div>
      </div>
      {test.running && <small>{t("input.micTestHint")}</small>}
      {failureText && (
        <p className="mv-settings-error" role="alert">
          {failureText}
        </p>
      )}
    </div>
  );
}
