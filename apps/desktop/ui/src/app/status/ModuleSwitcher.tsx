import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router";
import { classNames } from "../../components/classNames";
import { LineIcon } from "../../components/LineIcon";
import { navigationSections, type PageDefinition } from "../../navigation/pageDefinition";
import { ModuleDot } from "./ModuleDot";
import { useOutsideClose } from "./useOutsideClose";

// The entry whose path is the current one, else the first entry.
export const currentEntryOf = (entries: readonly PageDefinition[], pathname: string) =>
  entries.find((entry) => entry.path === pathname) ?? entries[0];

// The pill at the top right: the current module, and a list to change to another.
export function ModuleSwitcher({ entries }: { entries: readonly PageDefinition[] }) {
  const { t } = useTranslation("shell");
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const rootRef = useRef<HTMLDivElement>(null);
  const pillRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useOutsideClose(rootRef, open, close);

  // The options in section order, as the list shows them.
  const ordered = navigationSections.flatMap((section) => entries.filter((entry) => entry.section === section));
  const current = currentEntryOf(entries, pathname);
  useEffect(() => {
    if (open) listRef.current?.focus();
  }, [open]);
  if (!current) return null;

  const toggle = () => {
    setHighlight(Math.max(0, ordered.indexOf(current)));
    setOpen(!open);
  };
  const choose = (entry: PageDefinition) => {
    setOpen(false);
    navigate(entry.path);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      const step = event.key === "ArrowDown" ? 1 : -1;
      setHighlight((index) => (index + step + ordered.length) % ordered.length);
    } else if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      if (ordered[highlight]) choose(ordered[highlight]);
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      setOpen(false);
      pillRef.current?.focus();
    }
  };

  return (
    <div ref={rootRef} className="mv-switcher">
      <button ref={pillRef} type="button" className="mv-switcher__pill" aria-haspopup="listbox" aria-expanded={open} onClick={toggle}>
        {current.icon}
        {t(current.labelKey)}
        <LineIcon size={14}>
          <path d="M6 9l6 6 6-6" />
        </LineIcon>
      </button>
      {open && (
        <ul ref={listRef} className="mv-switcher__list" role="listbox" aria-label={t("moduleSwitcher.ariaLabel")} tabIndex={-1} onKeyDown={onKeyDown}>
          {navigationSections.map((section) => {
            const members = ordered.filter((entry) => entry.section === section);
            if (members.length === 0) return null;
            return (
              <li key={section} role="presentation">
                <span className="mv-section-title">{t(`section.${section}`)}</span>
                <ul role="group">
                  {members.map((entry) => {
                    const index = ordered.indexOf(entry);
                    return (
                      <li
                        key={entry.path}
                        role="option"
                        aria-selected={entry === current}
                        className={classNames("mv-switcher__option", index === highlight && "mv-switcher__option--highlight")}
                        onMouseEnter={() => setHighlight(index)}
                        onClick={() => choose(entry)}
                      >
                        {entry.icon}
                        {t(entry.labelKey)}
                        {entry.section === "modules" && <ModuleDot accent={entry.accent} />}
                      </li>
                    );
                  })}
                </ul>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
