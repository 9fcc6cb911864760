import type { InputHTMLAttributes } from "react";
import { classNames } from "./classNames";

export function Input({ className, ...rest }: InputHTMLAttributes<HTMLInputElement>) {
  return <input className={classNames("mv-input", className)} {...rest} />;
}
