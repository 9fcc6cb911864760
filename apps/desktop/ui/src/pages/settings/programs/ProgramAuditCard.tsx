import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Card } from "../../../components/Card";
import { formatGermanTime } from "../../../texts/formatTime";
import { programsApi, type AppAuditEntry } from "./programsApi";

const shownRows = 100;

type AuditState =
  | { state: "closed" }
  | { state: "loading" }
  | { state: "ready"; rows: AppAuditEntry[] }
  | { state: "failed"; reason: string };

// What was done and refused, read once when the section is first opened.
export function ProgramAuditCard() {
  const { t } = useTranslation("appAccess");
  const [audit, setAudit] = useState<AuditState>({ state: "closed" });
  const load = async () => {
    setAudit({ state: "loading" });
    try {
      setAudit({ state: "ready", rows: await programsApi.audit(shownRows) });
    } catch (failure) {
      setAudit({ state: "failed", reason: errorMessage(failure) });
    }
  };
  return (
    <Card className="mv-settings-card">
      <details
        onToggle={(event) => {
          if ((event.currentTarget as HTMLDetailsElement).open && audit.state === "closed") void load();
        }}
      >
        <summary className="mv-settings-card__title">{t("audit.title")}</summary>
        <p className="mv-settings-card__description">{t("audit.description")}</p>
        {audit.state === "loading" && <p className="mv-settings-muted">{t("audit.loading")}</p>}
        {audit.state === "failed" && <p role="alert">{t("audit.failed", { reason: audit.reason })}</p>}
        {audit.state === "ready" && audit.rows.length === 0 && <p className="mv-settings-muted">{t("audit.none")}</p>}
        {audit.state === "ready" && audit.rows.length > 0 && (
          <ul className="mv-programs__audit">
            {audit.rows.map((row) => (
              <li key={row.id}>
                <code>{row.action}</code> <span className="mv-programs__details">{row.detailsJson}</span>{" "}
                <span className="mv-settings-muted">
                  {t(`result.${row.result ?? "success"}`)} · {formatGermanTime(row.createdAt, true, row.createdAt)}
                </span>
              </li>
            ))}
          </ul>
        )}
      </details>
    </Card>
  );
}
