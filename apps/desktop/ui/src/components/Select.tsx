import type { SelectHTMLAttributes } from "react";
import { classNames } from "./classNames";

export function Select({ className, ...rest }: SelectHTMLAttributes<HTMLSelectElement>) {
  return (
    <span className="mv-select">
      <select className={classNames("mv-input", "mv-select__field", className)} {...rest} />
      <svg className="mv-select__chevron" viewBox="0 0 24 24" aria-hidden="true">
        <path d="M6 9l6 6 6-6" />
      </svg>
    </span>
  );
}
