import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Input } from "../../../components/Input";
import { Select } from "../../../components/Select";
import { formatGermanTime } from "../../../texts/formatTime";
import { OpenFileButton } from "../OpenFileButton";
import { SettingError } from "../SettingError";
import { useAction } from "../useAction";
import { adminApi, auditActions, type AuditEntry, type AuditFilters } from "./adminApi";
import { adminErrorText } from "./adminFormat";
import { auditActionLabel, resultTone } from "./auditLabels";
import { Pager } from "./Pager";
import { useDebounced } from "../../../components/useDebounced";
import { usePagedList } from "./usePagedList";

const pageSize = 50;
const selectFilters = [
  { field: "action", all: "admin.audit.allActions", values: auditActions, label: "admin.action" },
  { field: "result", all: "admin.audit.allResults", values: ["success", "denied", "failed"], label: "admin.result" },
] as const;
const fetchEntries = (filters: AuditFilters, limit: number, offset: number) =>
  adminApi.auditLog(filters, limit, offset).then(({ entries, total }) => ({ rows: entries, total }));

interface Typed {
  actor: string;
  target: string;
  action: string;
  result: string;
}

const orNone = (text: string) => (text.trim() === "" ? null : text.trim());
const asFilters = (typed: Typed): AuditFilters => ({
  actorEmail: orNone(typed.actor),
  targetEmail: orNone(typed.target),
  action: orNone(typed.action),
  result: orNone(typed.result),
  since: null,
  until: null,
});
const shownState = (state: unknown) => (state === null || state === undefined ? "—" : JSON.stringify(state, null, 2));

function Entry({ entry }: { entry: AuditEntry }) {
  const { t } = useTranslation("settingsSecurity");
  const [open, setOpen] = useState(false);
  return (
    <li className="mv-admin__audit-entry">
      <button type="button" className="mv-admin__audit-line" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span>{auditActionLabel(entry.action, t)}</span>
        <span>{entry.targetEmail ?? "—"}</span>
        <span className="mv-settings-muted">{entry.actorEmail ?? "—"}</span>
        <span className="mv-settings-muted">{formatGermanTime(entry.createdAt)}</span>
        <span>{entry.reasonCode ? t(`admin.reason.${entry.reasonCode}`, entry.reasonCode) : "—"}</span>
        <Badge tone={resultTone(entry.result)}>{t(`admin.result.${entry.result}`)}</Badge>
      </button>
      {open && (
        <div className="mv-admin__audit-detail">
          {entry.reasonNote && <p>{entry.reasonNote}</p>}
          <div className="mv-admin__states">
            <div>
              <h5>{t("admin.audit.before")}</h5>
              <pre>{shownState(entry.oldState)}</pre>
            </div>
            <div>
              <h5>{t("admin.audit.after")}</h5>
              <pre>{shownState(entry.newState)}</pre>
            </div>
          </div>
          {entry.requestId && <small className="mv-settings-muted">{t("admin.audit.request", { id: entry.requestId })}</small>}
        </div>
      )}
    </li>
  );
}

function AuditExport({ filters }: { filters: AuditFilters }) {
  const { t } = useTranslation("settingsSecurity");
  const [path, setPath] = useState<string | null>(null);
  const describe = useCallback((failure: unknown) => adminErrorText(failure, t), [t]);
  const { running, error, run: runAction } = useAction(describe);
  const run = async () => setPath((await runAction(() => adminApi.exportAuditLog(filters))) ?? path);
  return (
    <div className="mv-settings-panel">
      <Button disabled={running} onClick={() => void run()}>
        {running ? t("admin.audit.exporting") : t("admin.audit.export")}
      </Button>
      {path && <OpenFileButton path={path} />}
      <SettingError error={error} />
    </div>
  );
}

export function AuditLogTab({ reloadKey }: { reloadKey: number }) {
  const { t } = useTranslation("settingsSecurity");
  const [typed, setTyped] = useState<Typed>({ actor: "", target: "", action: "", result: "" });
  const filters = asFilters(useDebounced(typed, 250));
  const list = usePagedList(filters, pageSize, fetchEntries, reloadKey);
  const rows = list.page?.rows ?? [];

  return (
    <div className="mv-admin__audit">
      <div className="mv-admin__filters">
        {(["actor", "target"] as const).map((field) => (
          <Input
            key={field}
            aria-label={t(`admin.audit.${field}`)}
            placeholder={t(`admin.audit.${field}`)}
            value={typed[field]}
            onChange={(event) => setTyped({ ...typed, [field]: event.target.value })}
          />
        ))}
        {selectFilters.map(({ field, all, values, label }) => (
          <Select
            key={field}
            aria-label={t(`admin.audit.${field}`)}
            value={typed[field]}
            onChange={(event) => setTyped({ ...typed, [field]: event.target.value })}
          >
            <option value="">{t(all)}</option>
            {values.map((value) => (
              <option key={value} value={value}>
                {t(`${label}.${value}`)}
              </option>
            ))}
          </Select>
        ))}
      </div>
      <p className="mv-settings-muted">{t("admin.audit.immutable")}</p>
      <AuditExport filters={filters} />
      {list.loading && !list.page && <p className="mv-settings-muted">{t("admin.audit.loading")}</p>}
      {list.error !== null && (
        <div className="mv-settings-notice">
          <p className="mv-settings-error">{adminErrorText(list.error, t)}</p>
          <Button onClick={list.retry}>{t("admin.retry")}</Button>
        </div>
      )}
      {list.page && rows.length === 0 && <p className="mv-settings-muted">{t("admin.audit.none")}</p>}
      {rows.length > 0 && (
        <ul className="mv-admin__audit-list">
          {rows.map((entry) => (
            <Entry key={entry.id} entry={entry} />
          ))}
        </ul>
      )}
      <Pager list={list} />
    </div>
  );
}
