import { useTranslation } from "react-i18next";
import { useCloudAway } from "../../refresh/cloudAway";

// What an instrument shows while it has no figures: that they load, that the page waits for the
// cloud to answer again (and then loads by itself), or that the read failed.
export function useNoDataText(failed: boolean): string {
  const { t } = useTranslation("shell");
  const away = useCloudAway();
  return t(!failed ? "noData.loading" : away ? "noData.waitingForCloud" : "noData.failed");
}
