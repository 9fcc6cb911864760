import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { classNames } from "../../../components/classNames";

export interface ListBoxOption<T> {
  value: T;
  label: string;
  disabled?: boolean;
}

interface ListBoxProps<T> {
  label: string;
  value: T;
  options: ListBoxOption<T>[];
  onChange: (value: T) => void;
  disabled?: boolean;
}

// The next option from `from` in `step` direction that is not disabled, wrapping round; `from`
// itself when there is none.
function nextEnabled<T>(options: ListBoxOption<T>[], from: number, step: 1 | -1): number {
  for (let moved = 1; moved <= options.length; moved += 1) {
    const at = (from + step * moved + options.length * moved) % options.length;
    if (!options[at].disabled) return at;
  }
  return from;
}

// A choice among a few options (the audio devices) that the keyboard drives like a native
// list: closed, the arrows, Enter or Space open it; open, the arrows move over the options that
// can be chosen, Home and End jump, Enter or Space choose, Escape or a click outside close it.
export function ListBox<T>({ label, value, options, onChange, disabled = false }: ListBoxProps<T>) {
  const { t } = useTranslation("settingsVoice");
  const [open, setOpen] = useState(false);
  const [marked, setMarked] = useState(0);
  const root = useRef<HTMLDivElement>(null);
  const listId = useId();
  const chosen = options.findIndex((option) => option.value === value);

  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", closeOutside);
    return () => document.removeEventListener("mousedown", closeOutside);
  }, [open]);

  const openAt = () => {
    setMarked(chosen >= 0 ? chosen : nextEnabled(options, -1, 1));
    setOpen(true);
  };
  const choose = (index: number) => {
    const option = options[index];
    if (!option || option.disabled) return;
    setOpen(false);
    if (option.value !== value) onChange(option.value);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    const keys = ["ArrowDown", "ArrowUp", "Enter", " ", "Home", "End", "Escape"];
    if (!keys.includes(event.key) || options.length === 0) return;
    event.preventDefault();
    if (!open) {
      if (event.key !== "Escape" && event.key !== "Home" && event.key !== "End") openAt();
      return;
    }
    if (event.key === "ArrowDown") setMarked((at) => nextEnabled(options, at, 1));
    else if (event.key === "ArrowUp") setMarked((at) => nextEnabled(options, at, -1));
    else if (event.key === "Home") setMarked(nextEnabled(options, -1, 1));
    else if (event.key === "End") setMarked(nextEnabled(options, options.length, -1));
    else if (event.key === "Escape") setOpen(false);
    else choose(marked);
  };

  return (
    <div className="mv-settings-field mv-listbox" ref={root}>
      <span id={`${listId}-label`}>{label}</span>
      <button
        type="button"
        className="mv-input mv-listbox__button"
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-labelledby={`${listId}-label`}
        aria-controls={open ? listId : undefined}
        disabled={disabled}
        onClick={() => (open ? setOpen(false) : openAt())}
        onKeyDown={onKeyDown}
      >
        {chosen >= 0 ? options[chosen].label : t("device.choose")}
      </button>
      {open && (
        <ul className="mv-listbox__options" role="listbox" id={listId} aria-labelledby={`${listId}-label`}>
          {options.map((option, index) => (
            <li
              key={option.label}
              role="option"
              aria-selected={index === chosen}
              aria-disabled={option.disabled || undefined}
              className={classNames("mv-listbox__option", index === marked && "mv-listbox__option--marked")}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => choose(index)}
            >
              {option.label}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
