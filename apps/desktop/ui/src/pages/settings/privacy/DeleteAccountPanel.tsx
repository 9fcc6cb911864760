import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Input } from "../../../components/Input";
import { Toggle } from "../../../components/Toggle";
import { useRevealedForm } from "../../../components/useRevealedForm";
import { bumpDomains, domainNames } from "../../../refresh/domainStore";
import { settingsApi, type DeletionReport } from "../api";
import { SettingError } from "../SettingError";
import { useAction } from "../useAction";
import { deleteWord, isDeleteWordTyped } from "./deleteWord";
import { DeletionReportView } from "./DeletionReportView";

// Business records are kept unless the switch says otherwise; the word must be typed first.
export function DeleteAccountPanel() {
  const { t } = useTranslation("privacy");
  const [asking, setAsking] = useState(false);
  const [alsoRecords, setAlsoRecords] = useState(false);
  const [typed, setTyped] = useState("");
  const { running, error, run } = useAction();
  const [report, setReport] = useState<DeletionReport | null>(null);
  // The question opens in the button's place; the word is typed next.
  const question = useRevealedForm<HTMLDivElement>(asking);

  if (report) return <DeletionReportView report={report} />;

  const close = () => {
    setAsking(false);
    setTyped("");
  };
  const remove = async () => {
    const answer = await run(() => settingsApi.deleteLocalAccount(!alsoRecords));
    if (!answer) return;
    bumpDomains(domainNames);
    setReport(answer);
  };

  return (
    <section className="mv-settings-panel">
      <h4 className="mv-settings-card__title">{t("delete.title")}</h4>
      <p className="mv-settings-card__description">{t("delete.description")}</p>
      {!asking ? (
        <Button variant="danger" onClick={() => setAsking(true)}>
          {t("delete.open")}
        </Button>
      ) : (
        <div ref={question} className="mv-settings-notice mv-settings-notice--danger">
          <Toggle
            checked={alsoRecords}
            onChange={setAlsoRecords}
            label={t("delete.alsoRecords")}
            description={t("delete.alsoRecordsHint")}
          />
          {alsoRecords && <Badge tone="error">{t("delete.affectsRecords")}</Badge>}
          <label className="mv-settings-field">
            <span>{t("delete.typeWord", { word: deleteWord })}</span>
            <Input value={typed} onChange={(event) => setTyped(event.target.value)} autoComplete="off" />
          </label>
          <SettingError error={error} />
          <div className="mv-settings-actions">
            <Button variant="danger" disabled={!isDeleteWordTyped(typed) || running} onClick={() => void remove()}>
              {running ? t("delete.running") : t("delete.confirm")}
            </Button>
            <Button variant="ghost" disabled={running} onClick={close}>
              {t("delete.cancel")}
            </Button>
          </div>
        </div>
      )}
    </section>
  );
}
