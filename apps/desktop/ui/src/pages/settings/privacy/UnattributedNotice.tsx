import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { useUnattributedData } from "../api";

// Shown only when older entries without an account exist; a failed check shows nothing.
export function UnattributedNotice() {
  const { t } = useTranslation("privacy");
  const status = useUnattributedData().data;
  if (status === null || status.total <= 0) return null;
  const { kinds, total, canBeClaimed } = status;
  return (
    <section className="mv-settings-panel">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("unattributed.title")}</h4>
        <Badge tone="warning">{t("unattributed.locked")}</Badge>
      </div>
      <p className="mv-settings-card__description">{t("unattributed.body")}</p>
      <ul>
        {kinds.map((kind) => (
          <li key={kind.label}>
            {kind.label}: {kind.count}
          </li>
        ))}
      </ul>
      <p>{t("unattributed.total", { count: total })}</p>
      {!canBeClaimed && <p className="mv-settings-muted">{t("unattributed.notClaimable")}</p>}
    </section>
  );
}
