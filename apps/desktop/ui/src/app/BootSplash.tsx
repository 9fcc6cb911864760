import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { listen } from "../client/transport";

// Sent by the back end while its start takes long (an upgrade of the database): what it does and
// how far it is.
export const startupProgressEvent = "mirevast://startup-progress";

// The starting frame until the back end answers: the product's name, and the long work of the
// start as the back end tells it. index.html draws the same before the scripts run.
export function BootSplash() {
  const { t } = useTranslation("shell");
  const [doing, setDoing] = useState<string | null>(null);
  useEffect(() => listen<{ text: string }>(startupProgressEvent, ({ text }) => setDoing(text)), []);
  return (
    <div className="mv-boot">
      <div className="mv-boot__splash">
        <p className="mv-boot__name">Mirevast</p>
        <p className="mv-boot__doing" aria-live="polite">
          {doing ?? t("boot.starting")}
        </p>
      </div>
    </div>
  );
}
