import { useTranslation } from "react-i18next";
import { NavLinkItem } from "./NavLinkItem";
import type { PageDefinition } from "../navigation/pageDefinition";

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
