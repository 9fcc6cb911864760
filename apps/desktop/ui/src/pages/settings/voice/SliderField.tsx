import { useId } from "react";
import { RangeSlider } from "../../../components/RangeSlider";

interface Props {
  label: string;
  hint?: string;
  value: number;
  min: number;
  max: number;
  step: number;
  disabled?: boolean;
  onCommit: (value: number) => void;
}

// A labelled slider that saves on every change.
export function SliderField({ label, hint, value, min, max, step, disabled, onCommit }: Props) {
  const id = useId();
  return (
    <div className="mv-settings-field">
      <label htmlFor={id}>{label}</label>
      <RangeSlider
        id={id}
        min={min}
        max={max}
        step={step}
        value={value}
        disabled={disabled}
        onChange={(event) => onCommit(Number(event.target.value))}
      />
      {hint && <small>{hint}</small>}
    </div>
  );
}
