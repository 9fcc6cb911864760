import { useTranslation } from "react-i18next";
import type { RecordId } from "../../../client/types";
import type { MemoryVersion } from "../api";
import { formatMediumDate } from "../../../texts/formatTime";
import { useLoaded } from "../useLoaded";

export function MemoryHistory({ id, load }: { id: RecordId; load: (id: RecordId) => Promise<MemoryVersion[]> }) {
  const { t, i18n } = useTranslation("memory");
  const [versions] = useLoaded(() => load(id), id);
  if (versions.state === "loading") return <p className="mv-settings-muted">{t("loading")}</p>;
  if (versions.state === "failed") return <p className="mv-settings-error">{versions.error}</p>;
  if (versions.value.length === 0) return <p className="mv-settings-muted">{t("noHistory")}</p>;
  return (
    <ol className="mv-memory__history">
      {versions.value.map((version) => (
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
