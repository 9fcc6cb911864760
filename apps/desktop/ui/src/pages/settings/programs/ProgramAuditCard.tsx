import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { formatGermanTime } from "../../../texts/formatTime";
import { SettingError } from "../SettingError";
import { useLoaded } from "../useLoaded";
import { programsApi, type AppAuditEntry } from "./programsApi";

const shownRows = 50;

// The program a row concerns and what it says about it, from its details.
function describeRow(entry: AppAuditEntry): string {
  try {
    const details = JSON.parse(entry.detailsJson ?? "{}") as Record<string, unknown>;
    return [details.app, details.status, details.detail, details.refused]
      .filter((part) => typeof part === "string")
      .join(" · ");
  } catch {
    return entry.detailsJson ?? "";
  }
}

// The newest decisions and actions of app control, newest first.
export function ProgramAuditCard() {
  const { t } = useTranslation("appAccess");
  const [round, setRound] = useState(0);
  const [rows] = useLoaded(() => programsApi.audit(shownRows), round);
  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("audit.title")}</h4>
        <Button variant="ghost" onClick={() => setRound((n) => n + 1)}>
          {t("audit.refresh")}
        </Button>
      </div>
      <SettingError error={rows.state === "failed" ? rows.error : null} />
      {rows.state === "ready" && rows.value.length === 0 && <p className="mv-settings-muted">{t("audit.none")}</p>}
      {rows.state === "ready" && rows.value.length > 0 && (
        <ul className="mv-programs__audit">
          {rows.value.map((row) => (
            <li key={row.id}>
              <span className="mv-settings-muted">{formatGermanTime(row.createdAt, true, row.createdAt)}</span>{" "}
              <code>{row.action}</code> {describeRow(row)}{" "}
              <span className="mv-settings-muted">
                ({t(`result.${row.result ?? "success"}`)}, {t(`risk.${row.riskLevel ?? "read"}`)})
              </span>
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}
