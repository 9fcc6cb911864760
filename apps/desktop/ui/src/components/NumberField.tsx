import { useId, useRef, useState, type InputHTMLAttributes, type KeyboardEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { isLanguage } from "../texts/language";
import { numberFieldText, readNumberField, type NumberKind } from "../texts/numberInput";
import { classNames } from "./classNames";

type Passed = Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "defaultValue" | "onChange" | "type" | "inputMode">;

interface Props extends Passed {
  kind: NumberKind;
  // Money in cents, percent in basis points, whole numbers as they are; null for an empty field,
  // NaN while what is typed cannot be read. The parent keeps what `onValueChange` gives it.
  value: number | null;
  onValueChange: (value: number | null) => void;
  allowNegative?: boolean;
  // What an empty field counts as, where it cannot be empty (a line's price: 0); else null.
  emptyAs?: number | null;
  // Enter leaves the field and Escape, having put the value back, too (a field without a form).
  leaveOnEnter?: boolean;
  // A refusal of the form's own about this field, shown where the field's own note stands.
  note?: string | null;
  // The field's visible name, above it in a box of `fieldClassName`: the note stands beside the
  // label, not inside it, where it would become part of the field's name.
  label?: ReactNode;
  fieldClassName?: string;
}

const sameValue = (a: number | null, b: number | null) => a === b || (Number.isNaN(a) && Number.isNaN(b));

// A field for an amount, a count or a percentage. A click or Tab into it selects what stands
// there, so typing replaces it. Every keystroke hands the value on (sums follow the typing); a
// text that cannot be read stays as typed, with a note beside it, and hands on NaN: nothing is
// changed in silence. Leaving the field writes a read value in its usual form ("68" → "68,00").
export function NumberField(props: Props) {
  const { kind, value, onValueChange, allowNegative = false, emptyAs = null, leaveOnEnter = false, note, label, fieldClassName, ...input } = props;
  const { className, onFocus, onBlur, onKeyDown, onMouseDown, onMouseUp, id, ...rest } = input;
  const { t, i18n } = useTranslation("shell");
  const language = isLanguage(i18n.language) ? i18n.language : "de";
  const [text, setText] = useState(() => numberFieldText(value, kind, language));
  // What stood when the field was entered, which Escape puts back.
  const atFocus = useRef<{ value: number | null; text: string }>({ value, text });
  // A click that focuses the field puts the caret where it landed, undoing the selection; so does
  // a click into a field Tab has just entered, before anything was typed.
  const keepSelection = useRef(false);
  const untouched = useRef(false);
  const noteId = useId();
  const ownId = useId();
  const inputId = id ?? ownId;

  const read = (typedText: string) => {
    const reading = readNumberField(typedText, kind, language, allowNegative);
    return "value" in reading ? { ...reading, value: reading.value ?? emptyAs } : reading;
  };
  const reading = read(text);
  const typed = "value" in reading ? reading.value : Number.NaN;
  // The typed text stands while it says the value the parent holds; a value set from outside (a
  // draft loaded, a form emptied) shows in its usual form.
  const ownText = sameValue(typed, value);
  const shown = ownText ? text : numberFieldText(value, kind, language);
  const problem = ownText && "problem" in reading ? t(`numberField.${reading.problem}`, { context: kind }) : null;
  const said = problem ?? note ?? null;

  const change = (next: string) => {
    setText(next);
    const reading = read(next);
    onValueChange("value" in reading ? reading.value : Number.NaN);
  };
  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    untouched.current = false;
    onKeyDown?.(event);
    if (event.key === "Escape") {
      setText(atFocus.current.text);
      onValueChange(atFocus.current.value);
      if (leaveOnEnter) event.currentTarget.blur();
      else event.currentTarget.select();
    }
    if (event.key === "Enter" && leaveOnEnter) event.currentTarget.blur();
  };

  const field = (
    <>
      <input
        {...rest}
        id={inputId}
        className={classNames("mv-input", className)}
        type="text"
        inputMode={kind === "whole" ? "numeric" : "decimal"}
        value={shown}
        aria-invalid={said ? true : undefined}
        aria-describedby={said ? noteId : undefined}
        onChange={(event) => change(event.target.value)}
        onMouseDown={(event) => {
          keepSelection.current = event.currentTarget !== document.activeElement || untouched.current;
          onMouseDown?.(event);
        }}
        onMouseUp={(event) => {
          // Selected again after the click put its caret down, and kept from the default action
          // that would put it down inside a selection.
          if (keepSelection.current) {
            event.currentTarget.select();
            event.preventDefault();
          }
          keepSelection.current = false;
          untouched.current = false;
          onMouseUp?.(event);
        }}
        onFocus={(event) => {
          atFocus.current = { value, text: shown };
          untouched.current = true;
          setText(shown);
          event.currentTarget.select();
          onFocus?.(event);
        }}
        onBlur={(event) => {
          const reading = read(event.currentTarget.value);
          if ("value" in reading) setText(numberFieldText(reading.value, kind, language));
          onBlur?.(event);
        }}
        onKeyDown={keyDown}
      />
      {said && (
        <span id={noteId} className="mv-number-field__note">
          {said}
        </span>
      )}
    </>
  );
  if (label === undefined) return <span className="mv-number-field">{field}</span>;
  return (
    <div className={classNames(fieldClassName, "mv-number-field")}>
      <label htmlFor={inputId}>{label}</label>
      {field}
    </div>
  );
}

