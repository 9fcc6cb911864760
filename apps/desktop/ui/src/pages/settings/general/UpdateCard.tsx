import { useReducer } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { settingsApi } from "../api";
import { downloadPercent, idleUpdate, updateReducer, type UpdateState } from "./updateState";

function DownloadProgress({ state }: { state: Extract<UpdateState, { kind: "downloading" }> }) {
  const { t } = useTranslation("updater");
  const percent = downloadPercent(state.total, state.received);
  return (
    <>
      <p>
        {percent === null
          ? t("downloading", { version: state.version })
          : t("downloadingPercent", { version: state.version, percent })}
      </p>
      <div className="mv-settings-progress" role="progressbar" aria-valuenow={percent ?? undefined}>
        <span className="mv-settings-progress__bar" style={{ width: `${percent ?? 8}%` }} />
      </div>
    </>
  );
}

// The window shell's answer for a build without an update feed: trying again changes nothing.
const noFeedText = "Updates sind in dieser Ausgabe nicht eingerichtet.";
const nothingToRetry = (message: string) => message === noFeedText;

// Checks, downloads and installs only when asked.
export function UpdateCard() {
  const { t } = useTranslation("updater");
  const [state, dispatch] = useReducer(updateReducer, idleUpdate);
  const fail = (failure: unknown) => dispatch({ type: "failed", message: errorMessage(failure) });

  const check = async () => {
    dispatch({ type: "check" });
    try {
      const offer = await settingsApi.checkForUpdate();
      dispatch({ type: "checked", version: offer?.version ?? null, notes: offer?.body ?? null });
    } catch (failure) {
      fail(failure);
    }
  };
  const download = async () => {
    dispatch({ type: "download" });
    try {
      await settingsApi.downloadUpdate((event) => dispatch({ type: "downloadEvent", event }));
      dispatch({ type: "downloaded" });
    } catch (failure) {
      fail(failure);
    }
  };
  const install = async () => {
    try {
      await settingsApi.installUpdate();
      await settingsApi.restart();
    } catch (failure) {
      fail(failure);
    }
  };

  return (
    <Card className="mv-settings-card">
      <h4 className="mv-settings-card__title">{t("title")}</h4>
      <p className="mv-settings-card__description">{t("description")}</p>
      {state.kind === "idle" && <Button onClick={() => void check()}>{t("check")}</Button>}
      {state.kind === "checking" && <Button disabled>{t("checking")}</Button>}
      {state.kind === "upToDate" && (
        <>
          <p>{t("upToDate")}</p>
          <Button onClick={() => void check()}>{t("checkAgain")}</Button>
        </>
      )}
      {state.kind === "available" && (
        <>
          <p>{t("available", { version: state.version })}</p>
          {state.notes && <p className="mv-settings-card__notes">{state.notes}</p>}
          <div className="mv-settings-actions">
            <Button variant="primary" onClick={() => void download()}>
              {t("download")}
            </Button>
            <Button onClick={() => dispatch({ type: "reset" })}>{t("later")}</Button>
          </div>
        </>
      )}
      {state.kind === "downloading" && <DownloadProgress state={state} />}
      {state.kind === "readyToRestart" && (
        <>
          <p>{t("ready", { version: state.version })}</p>
          <Button variant="primary" onClick={() => void install()}>
            {t("install")}
          </Button>
        </>
      )}
      {state.kind === "error" && (
        <>
          <p className="mv-settings-error" role="alert">
            {state.message}
          </p>
          {!nothingToRetry(state.message) && <Button onClick={() => dispatch({ type: "reset" })}>{t("retry")}</Button>}
        </>
      )}
    </Card>
  );
}
