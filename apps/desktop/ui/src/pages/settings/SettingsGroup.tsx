import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";

// A titled group of cards inside a category; the texts are the page's "groups.<id>".
export function SettingsGroup({ id, children }: { id: string; children: ReactNode }) {
  const { t } = useTranslation("settingsPage");
  return (
    <section className="mv-settings-group" aria-labelledby={`mv-settings-group-${id}`}>
      <h3 id={`mv-settings-group-${id}`} className="mv-settings-group__title">
        {t(`groups.${id}.title`)}
      </h3>
      <p className="mv-settings-group__description">{t(`groups.${id}.description`)}</p>
      <div className="mv-settings-group__cards">{children}</div>
    </section>
  );
}
