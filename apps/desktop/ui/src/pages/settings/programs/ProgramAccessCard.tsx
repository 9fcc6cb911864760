import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { openFileDialog } from "../../../components/fileDialogs";
import { SettingError } from "../SettingError";
import { useAction } from "../useAction";
import { ProgramRow, type RowActions } from "./ProgramRow";
import { programsApi, useProgramList, type AppAccessEntry, type AppKind } from "./programsApi";
import { ShellReleaseDialog } from "./ShellReleaseDialog";
import "./programs.css";

const groupOrder: AppKind[] = ["browser", "desktop_app", "file_manager", "web_app", "custom"];

function Intro() {
  const { t } = useTranslation("appAccess");
  const items = (key: string) =>
    (t(key, { returnObjects: true }) as string[]).map((item) => <li key={item}>{item}</li>);
  return (
    <div className="mv-programs__intro">
      <div>
        <h5 className="mv-settings-card__title">{t("possible.title")}</h5>
        <ul>{items("possible.items")}</ul>
      </div>
      <div>
        <h5 className="mv-settings-card__title">{t("excluded.title")}</h5>
        <ul>{items("excluded.items")}</ul>
      </div>
    </div>
  );
}

// Which programs the assistant may use on this device and for what; every decision is audited.
export function ProgramAccessCard() {
  const { t } = useTranslation("appAccess");
  const listed = useProgramList();
  const programs = listed.data;
  const { error, run } = useAction();
  const [busyKey, setBusyKey] = useState<string | null>(null);
  const [tested, setTested] = useState<Record<string, string>>({});
  const [shellRelease, setShellRelease] = useState<{ entry: AppAccessEntry; capabilities: string[] } | null>(null);
  const apply = async (key: string, work: () => Promise<AppAccessEntry[]>) => {
    setBusyKey(key);
    const list = await run(work);
    setBusyKey(null);
    if (list) listed.set(list);
  };
  const test = async (entry: AppAccessEntry) => {
    setBusyKey(entry.appKey);
    let outcome: string;
    try {
      outcome = t("testWorks", { detail: await programsApi.test(entry.appKey) });
    } catch (failure) {
      outcome = errorMessage(failure);
    }
    setTested((now) => ({ ...now, [entry.appKey]: outcome }));
    await apply(entry.appKey, programsApi.list);
  };
  const addProgram = async () => {
    const chosen = await openFileDialog({ title: t("custom.dialogTitle") });
    if (typeof chosen === "string") {
      await apply("custom", () => programsApi.addCustom("", chosen));
    }
  };
  const actions: RowActions = {
    busyKey,
    decide: (entry, allow, capabilities) =>
      void apply(entry.appKey, () => programsApi.decide(entry.appKey, allow, capabilities)),
    reset: (entry) => void apply(entry.appKey, () => programsApi.reset(entry.appKey)),
    remove: (entry) => void apply(entry.appKey, () => programsApi.remove(entry.appKey)),
    test: (entry) => void test(entry),
    releaseShell: (entry, capabilities) => setShellRelease({ entry, capabilities }),
  };
  const addButton = (
    <Button variant="ghost" disabled={busyKey === "custom"} onClick={() => void addProgram()}>
      {t("custom.add")}
    </Button>
  );
  return (
    <Card className="mv-settings-card">
      <h4 className="mv-settings-card__title">{t("title")}</h4>
      <p className="mv-settings-card__description">{t("description")}</p>
      <Intro />
      <SettingError error={listed.error ?? error} />
      {listed.loading && <p className="mv-settings-muted">{t("loading")}</p>}
      {programs !== null &&
        groupOrder.map((kind) => {
          const entries = programs.filter((entry) => entry.kind === kind);
          if (entries.length === 0 && kind !== "custom") return null;
          return (
            <section key={kind} className="mv-programs__group" aria-label={t(`group.${kind}`)}>
              <div className="mv-settings-card__head">
                <h5 className="mv-settings-card__title">{t(`group.${kind}`)}</h5>
                {kind === "custom" && entries.length > 0 && addButton}
              </div>
              {kind === "custom" && entries.length === 0 ? (
                <div className="mv-settings-panel">
                  <strong>{t("custom.none")}</strong>
                  <p className="mv-settings-muted">{t("custom.hint")}</p>
                  {addButton}
                </div>
              ) : (
                <ul className="mv-programs">
                  {entries.map((entry) => (
                    <ProgramRow key={entry.appKey} entry={entry} actions={actions} tested={tested[entry.appKey]} />
                  ))}
                </ul>
              )}
            </section>
          );
        })}
      {shellRelease && (
        <ShellReleaseDialog
          entry={shellRelease.entry}
          capabilities={shellRelease.capabilities}
          onDone={(list) => {
            setShellRelease(null);
            listed.set(list);
          }}
          onClose={() => setShellRelease(null)}
        />
      )}
    </Card>
  );
}
