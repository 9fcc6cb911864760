import type { CSSProperties } from "react";
import { useTranslation } from "react-i18next";
import { Link, useLocation } from "react-router";
import { classNames } from "../components/classNames";
import { moduleColours } from "../components/moduleColours";
import { isEntryActive, type PageDefinition } from "../navigation/pageDefinition";

// One navigation entry, tinted with its module's colours while active.
export function NavLinkItem({ entry, className }: { entry: PageDefinition; className: string }) {
  const { t } = useTranslation("shell");
  const { pathname } = useLocation();
  const active = isEntryActive(entry.path, pathname);
  const colour = entry.accent ? moduleColours[entry.accent] : null;
  const style = colour
    ? ({ "--mv-entry-accent": colour.primary, "--mv-entry-fill": colour.fill, "--mv-entry-glow": colour.glow } as CSSProperties)
    : undefined;
  const label = t(entry.labelKey);
  return (
    <Link
      to={entry.path}
      title={label}
      aria-current={active ? "page" : undefined}
      className={classNames(className, active && `${className}--active`)}
      style={style}
    >
      {entry.icon}
      <span className={`${className}__label`}>{label}</span>
    </Link>
  );
}
