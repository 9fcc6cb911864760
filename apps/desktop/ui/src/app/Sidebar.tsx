import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { ProductMark } from "../components/ProductMark";
import { navigationSections, type PageDefinition } from "../navigation/pageDefinition";
import { settingsPath } from "../navigation/pageDefinitions";
import { AccountCard } from "./AccountCard";
import { NavLinkItem } from "./NavLinkItem";

export function Sidebar({ entries }: { entries: readonly PageDefinition[] }) {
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
      {/* The mark leads home from every page, as in most programs. */}
      <Link to="/" className="mv-sidebar__brand" title={t("nav.home")}>
        <ProductMark size={38} />
        <span className="mv-sidebar__name">Mirevast</span>
      </Link>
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
