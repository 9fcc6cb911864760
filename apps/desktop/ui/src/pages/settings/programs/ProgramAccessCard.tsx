import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { SettingError } from "../SettingError";
import { useAction } from "../useAction";
import { useLoaded } from "../useLoaded";
import { ProgramRow, type RowActions } from "./ProgramRow";
import { programsApi, type AppAccessEntry } from "./programsApi";
import "./programs.css";

function AddProgram({ busy, add }: { busy: boolean; add: (name: string, path: string) => Promise<boolean> }) {
  const { t } = useTranslation("appAccess");
  const [name, setName] = useState("");
  const [path, setPath] = useState("");
  const submit = async () => {
    if (await add(name, path)) {
      setName("");
      setPath("");
    }
  };
  return (
    <form
      className="mv-settings-panel"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <h5 className="mv-settings-card__title">{t("add.title")}</h5>
      <label className="mv-settings-field">
        {t("add.name")}
        <Input value={name} onChange={(event) => setName(event.target.value)} placeholder={t("add.namePlaceholder")} />
      </label>
      <label className="mv-settings-field">
        {t("add.path")}
        <Input value={path} onChange={(event) => setPath(event.target.value)} placeholder="/usr/local/bin/…" />
        <small>{t("add.pathHint")}</small>
      </label>
      <Button type="submit" disabled={busy || path.trim() === ""}>
        {t("add.submit")}
      </Button>
    </form>
  );
}

// Which programs the assistant may use on this PC and for what; every decision is audited.
export function ProgramAccessCard() {
  const { t } = useTranslation("appAccess");
  const [loaded, setList] = useLoaded(programsApi.list);
  const { running, error, run } = useAction();
  const apply = async (work: () => Promise<AppAccessEntry[]>) => {
    const list = await run(work);
    if (list) setList(list);
    return list !== undefined;
  };
  const actions: RowActions = {
    busy: running,
    decide: (entry, allow, capabilities) => void apply(() => programsApi.decide(entry.appKey, allow, capabilities)),
    reset: (entry) => void apply(() => programsApi.reset(entry.appKey)),
    remove: (entry) => void apply(() => programsApi.remove(entry.appKey)),
  };
  return (
    <Card className="mv-settings-card">
      <h4 className="mv-settings-card__title">{t("title")}</h4>
      <p className="mv-settings-card__description">{t("description")}</p>
      <SettingError error={loaded.state === "failed" ? loaded.error : error} />
      {loaded.state === "loading" && <p className="mv-settings-muted">{t("loading")}</p>}
      {loaded.state === "ready" && (
        <>
          <ul className="mv-programs">
            {loaded.value.map((entry) => (
              <ProgramRow key={`${entry.appKey}-${entry.status}-${entry.capabilities.join()}`} entry={entry} actions={actions} />
            ))}
          </ul>
          <AddProgram busy={running} add={(name, path) => apply(() => programsApi.addCustom(name, path))} />
        </>
      )}
    </Card>
  );
}
