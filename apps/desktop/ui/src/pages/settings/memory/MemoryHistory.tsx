import { useCallback } from "react";
import { useTranslation } from "react-i18next";
import type { RecordId } from "../../../client/types";
import type { MemoryVersion } from "../api";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { formatMediumDate } from "../../../texts/formatTime";

export function MemoryHistory({ id, load }: { id: RecordId; load: (id: RecordId) => Promise<MemoryVersion[]> }) {
  const { t, i18n } = useTranslation("memory");
  const read = useCallback(() => load(id), [load, id]);
  const { data: versions, error } = useDomainQuery("memory", read, { retry: false });
  if (error !== null) return <p className="mv-settings-error">{error}</p>;
  if (versions === null) return <p className="mv-settings-muted">{t("loading")}</p>;
  if (versions.length === 0) return <p className="mv-settings-muted">{t("noHistory")}</p>;
  return (
    <ol className="mv-memory__history">
      {versions.map((version) => (
        <li key={version.id}>
          <span className="mv-settings-muted">
            {formatMediumDate(version.createdAt, i18n.language, true)} · {t(`change.${version.changeType}`, version.changeType)}
          </span>
          <span>{version.content}</span>
        </li>
      ))}
    </ol>
  );
}
