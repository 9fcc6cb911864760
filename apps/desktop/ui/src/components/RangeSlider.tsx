import type { InputHTMLAttributes } from "react";
import { classNames } from "./classNames";

export function RangeSlider({ className, ...rest }: Omit<InputHTMLAttributes<HTMLInputElement>, "type">) {
  return <input type="range" className={classNames("mv-range", className)} {...rest} />;
}
