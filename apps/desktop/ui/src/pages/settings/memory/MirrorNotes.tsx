import { useTranslation } from "react-i18next";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { settingsApi, type MirrorLag } from "../api";
import { formatMediumDate } from "../../../texts/formatTime";

// The mirror's lag, reloaded with "memory"; none while the card still waits for the session or
// after a failed read, which the reload rules retry.
function useMirrorLag(ready: boolean): MirrorLag | null {
  const lag = useDomainQuery("memory", ready ? settingsApi.memoryMirrorLag : null);
  return lag.error === null ? lag.data : null;
}

// What the device's copy still lacks: deletions of unknown outcome, and saved changes not yet
// applied here.
export function MirrorNotes({ ready }: { ready: boolean }) {
  const { t, i18n } = useTranslation("memory");
  const lag = useMirrorLag(ready);
  if (!lag || (lag.unclear <= 0 && lag.pending <= 0)) return null;
  return (
    <>
      {lag.unclear > 0 && (
        <p className="mv-settings-notice mv-settings-notice--warning" role="status">
          {t("unclear", { count: lag.unclear })} {t("unclearDetail")}
        </p>
      )}
      {lag.pending > 0 && (
        <p className="mv-settings-notice mv-settings-notice--warning" role="status">
          {t("pending", { count: lag.pending })}{" "}
          {lag.since
            ? t("pendingRetrySince", { since: formatMediumDate(lag.since, i18n.language, true) })
            : t("pendingRetry")}
        </p>
      )}
    </>
  );
}
