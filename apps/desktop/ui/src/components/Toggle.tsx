import { useId } from "react";
import { classNames } from "./classNames";

interface Props {
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
  label?: string;
  description?: string;
  ariaLabel?: string;
}

export function Toggle({ checked, onChange, disabled, label, description, ariaLabel }: Props) {
  const labelId = useId();
  const descriptionId = useId();
  const knob = (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label ? undefined : ariaLabel}
      aria-labelledby={label ? labelId : undefined}
      aria-describedby={description ? descriptionId : undefined}
      disabled={disabled}
      className={classNames("mv-toggle", checked && "mv-toggle--on")}
      onClick={() => onChange(!checked)}
    >
      <span className="mv-toggle__thumb" />
    </button>
  );
  if (!label) return knob;
  return (
    <div className="mv-toggle-row">
      <div className="mv-toggle-row__text">
        <span id={labelId} className="mv-toggle-row__label">
          {label}
        </span>
        {description && (
          <span id={descriptionId} className="mv-toggle-row__description">
            {description}
          </span>
        )}
      </div>
      {knob}
    </div>
  );
}
