import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import type { DomainQuery } from "../../../refresh/useDomainQuery";
import type { AdminOverview, AuditEntry } from "./adminApi";
import { relativeTime } from "./adminFormat";
import { auditActionLabel, resultTone } from "./auditLabels";
import { StatTile } from "./StatTile";

// A read as the tab shows it: its failure before what it answered earlier.
type Shown<T> = Pick<DomainQuery<T>, "data" | "error">;

export function OverviewTab({
  overview,
  recent,
  onViewSuspended,
}: {
  overview: Shown<AdminOverview>;
  recent: Shown<AuditEntry[]>;
  onViewSuspended: () => void;
}) {
  const { t } = useTranslation("settingsSecurity");
  if (overview.error !== null) return <p className="mv-settings-error">{overview.error}</p>;
  if (overview.data === null) return <p className="mv-settings-muted">{t("admin.overview.loading")}</p>;
  const o = overview.data.overview;
  const entries = recent.error === null ? recent.data : null;
  return (
    <div className="mv-admin__overview">
      <section className="mv-settings-panel">
        <h4 className="mv-settings-card__title">{t("admin.overview.members")}</h4>
        <p className="mv-settings-muted">{t("admin.overview.membersHint")}</p>
        <div className="mv-admin__stats">
          <StatTile label={t("admin.overview.total")} value={o.totalMembers} />
          <StatTile label={t("admin.overview.active")} value={o.activeMembers} />
          <StatTile
            label={t("admin.overview.suspended")}
            value={o.suspendedMembers}
            tone={o.suspendedMembers > 0 ? "warning" : undefined}
          />
          <StatTile
            label={t("admin.overview.disconnected")}
            value={o.disconnectedMembers}
            tone={o.disconnectedMembers > 0 ? "error" : undefined}
          />
          <StatTile label={t("admin.overview.new")} value={o.newMembers30d} hint={t("admin.overview.newHint")} />
        </div>
      </section>
      <section className="mv-settings-panel">
        <h4 className="mv-settings-card__title">{t("admin.overview.connections")}</h4>
        <p className="mv-settings-muted">{t("admin.overview.connectionsHint")}</p>
        <div className="mv-admin__stats">
          <StatTile label={t("admin.overview.shopify")} value={o.shopifyConnections} />
          <StatTile
            label={t("admin.overview.warnings")}
            value={o.degradedConnections}
            tone={o.degradedConnections > 0 ? "warning" : undefined}
          />
        </div>
      </section>
      {o.suspendedMembers > 0 && (
        <Button onClick={onViewSuspended}>{t("admin.overview.viewSuspended", { count: o.suspendedMembers })}</Button>
      )}
      <section className="mv-settings-panel">
        <h4 className="mv-settings-card__title">{t("admin.overview.recent")}</h4>
        <p className="mv-settings-muted">{t("admin.overview.recentHint")}</p>
        {recent.error !== null && <p className="mv-settings-error">{recent.error}</p>}
        {entries?.length === 0 && (
          <p className="mv-settings-muted">{t("admin.overview.noActions")}</p>
        )}
        {entries && entries.length > 0 && (
          <ul className="mv-admin__recent">
            {entries.slice(0, 6).map((entry) => (
              <li key={entry.id}>
                <span>
                  {auditActionLabel(entry.action, t)}
                  {entry.targetEmail && ` · ${entry.targetEmail}`}
                </span>
                <small className="mv-settings-muted">
                  {entry.actorEmail} · {relativeTime(entry.createdAt, t)}
                </small>
                <Badge tone={resultTone(entry.result)}>{t(`admin.result.${entry.result}`)}</Badge>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
