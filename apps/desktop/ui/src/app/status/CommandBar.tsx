import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { classNames } from "../../components/classNames";
import { LineIcon } from "../../components/LineIcon";
import type { PageDefinition } from "../../navigation/pageDefinition";
import { ModuleDot } from "./ModuleDot";

// The entries whose label contains the query, in the navigation's order.
export const matchingEntries = <T extends { label: string }>(entries: readonly T[], query: string) => {
  const wanted = query.trim().toLowerCase();
  return entries.filter((entry) => entry.label.toLowerCase().includes(wanted));
};

// Ctrl+K (or Cmd+K) anywhere: a search over the navigation entries.
export function CommandBar({ entries }: { entries: readonly PageDefinition[] }) {
  const { t } = useTranslation("shell");
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const [highlight, setHighlight] = useState(0);
  const field = useRef<HTMLInputElement>(null);

  const show = () => {
    setQuery("");
    setHighlight(0);
    setOpen(true);
    requestAnimationFrame(() => field.current?.focus());
  };

  useEffect(() => {
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "k") {
        event.preventDefault();
        if (open) setOpen(false);
        else show();
      } else if (event.key === "Escape" && open) {
        setOpen(false);
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [open]);

  const results = matchingEntries(
    entries.map((entry) => ({ ...entry, label: t(entry.labelKey) })),
    query,
  );
  const go = (path: string) => {
    setOpen(false);
    navigate(path);
  };
  const onFieldKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "ArrowDown") {
      event.preventDefault();
      setHighlight((index) => Math.min(index + 1, results.length - 1));
    } else if (event.key === "ArrowUp") {
      event.preventDefault();
      setHighlight((index) => Math.max(index - 1, 0));
    } else if (event.key === "Enter" && results[highlight]) {
      event.preventDefault();
      go(results[highlight].path);
    }
  };

  return (
    <>
      <button type="button" className="mv-round-button mv-command-open" aria-label={t("commandBar.openAria")} onClick={show}>
        <LineIcon size={18}>
          <circle cx="11" cy="11" r="6" />
          <path d="M20 20l-4.5-4.5" />
        </LineIcon>
      </button>
      {open && (
        <div className="mv-command-backdrop" onClick={() => setOpen(false)}>
          <div className="mv-command" role="dialog" aria-label={t("commandBar.dialogAria")} onClick={(event) => event.stopPropagation()}>
            <div className="mv-command__search">
              <input
                ref={field}
                className="mv-input"
                placeholder={t("commandBar.placeholder")}
                aria-label={t("commandBar.placeholder")}
                value={query}
                onChange={(event) => {
                  setQuery(event.target.value);
                  setHighlight(0);
                }}
                onKeyDown={onFieldKeyDown}
              />
              <kbd>ESC</kbd>
            </div>
            {results.length === 0 ? (
              <p className="mv-command__none">{t("commandBar.noResults")}</p>
            ) : (
              <ul className="mv-command__results" role="listbox">
                {results.map((entry, index) => (
                  <li
                    key={entry.path}
                    role="option"
                    aria-selected={index === highlight}
                    className={classNames("mv-command__result", index === highlight && "mv-command__result--highlight")}
                    onMouseEnter={() => setHighlight(index)}
                    onClick={() => go(entry.path)}
                  >
                    {entry.icon}
                    {entry.label}
                    {entry.section === "modules" && <ModuleDot accent={entry.accent} />}
                  </li>
                ))}
              </ul>
            )}
          </div>
        </div>
      )}
    </>
  );
}
