import { useId, useRef, useState, type InputHTMLAttributes, type KeyboardEvent } from "react";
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
}

const sameValue = (a: number | null, b: number | null) => a === b || (Number.isNaN(a) && Number.isNaN(b));

// A field for an amount, a count or a percentage. A click or Tab into it selects what stands
// there, so typing replaces it. Every keystroke hands the value on (sums follow the typing); a
// text that cannot be read stays as typed, with a note beside it, and hands on NaN: nothing is
// changed in silence. Leaving the field writes a read value in its usual form ("68" → "68,00").
export function NumberField({ kind, value, onValueChange, allowNegative = false, emptyAs = null, leaveOnEnter = false, note, className, onFocus, onBlur, onKeyDown, onMouseDown, onMouseUp, ...rest }: Props) {
  const { t, i18n } = useTranslation("shell");
  const language = isLanguage(i18n.language) ? i18n.language : "de";
  const [text, setText] = useState(() => numberFieldText(value, kind, language));
  const atFocus = useRef<number | null>(value);
  // A click that focuses the field would put the caret where it landed and so undo the selection.
  const keepSelection = useRef(false);
  const noteId = useId();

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
    onKeyDown?.(event);
    if (event.key === "Escape") {
      setText(numberFieldText(atFocus.current, kind, language));
      onValueChange(atFocus.current);
      if (leaveOnEnter) event.currentTarget.blur();
      else event.currentTarget.select();
    }
    if (event.key === "Enter" && leaveOnEnter) event.currentTarget.blur();
  };

  return (
    <span className="mv-number-field">
      <input
        {...rest}
        className={classNames("mv-input", className)}
        type="text"
        inputMode={kind === "whole" ? "numeric" : "decimal"}
        value={shown}
        aria-invalid={said ? true : undefined}
        aria-describedby={said ? noteId : undefined}
        onChange={(event) => change(event.target.value)}
        onMouseDown={(event) => {
          keepSelection.current = event.currentTarget !== document.activeElement;
          onMouseDown?.(event);
        }}
        onMouseUp={(event) => {
          if (keepSelection.current) event.preventDefault();
          keepSelection.current = false;
          onMouseUp?.(event);
        }}
        onFocus={(event) => {
          atFocus.current = value;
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
      {/* Hidden from the label around the field, which would take it into the field's name; the
          field itself is described by it. */}
      {said && (
        <small id={noteId} className="mv-number-field__note" aria-hidden="true">
          {said}
        </small>
      )}
    </span>
  );
}
