import { useTranslation } from "react-i18next";
import { ProductMark } from "../components/ProductMark";
import { AccountCard } from "./AccountCard";
import { NavLinkItem } from "./NavLinkItem";
import { navigationSections, settingsPath, type NavigationEntry } from "./navigation";

export function Sidebar({ entries }: { entries: readonly NavigationEntry[] }) {
  const { t } = useTranslation("shell");
  const settings = entries.find((entry) => entry.path === settingsPath);
  const sections = navigationSections
    .map((section) => ({
      section,
      items: entries.filter((entry) => entry.section === section && entry !== settings),
    }))
    .filter(({ items }) => items.length > 0);

  return (
    <aside className="mv-sidebar">
      <div className="mv-sidebar__brand">
        <ProductMark size={38} />
        <span className="mv-sidebar__name">Mirevast</span>
      </div>
      <nav className="mv-sidebar__nav">
        {sections.map(({ section, items }) => (
          <div key={section} className="mv-sidebar__section">
            <h2 className="mv-sidebar__title mv-section-title">{t(`section.${section}`)}</h2>
            {items.map((entry) => (
              <NavLinkItem key={entry.path} entry={entry} className="mv-sidebar__entry" />
            ))}
          </div>
        ))}
      </nav>
      <div className="mv-sidebar__foot">
        <AccountCard />
        {settings && <NavLinkItem entry={settings} className="mv-sidebar__entry" />}
      </div>
    </aside>
  );
}
