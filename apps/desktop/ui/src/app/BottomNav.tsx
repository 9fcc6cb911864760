import { useTranslation } from "react-i18next";
import type { PageDefinition } from "../navigation/pageDefinition";
import { NavLinkItem } from "./NavLinkItem";

export function BottomNav({ entries }: { entries: readonly PageDefinition[] }) {
  const { t } = useTranslation("shell");
  if (entries.length === 0) return null;
  return (
    <nav className="mv-bottom-nav" aria-label={t("ariaMainNav")}>
      {entries.map((entry) => (
        <NavLinkItem key={entry.path} entry={entry} className="mv-bottom-nav__entry" />
      ))}
    </nav>
  );
}
