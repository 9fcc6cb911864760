import type { HTMLAttributes } from "react";
import { classNames } from "./classNames";

export type BadgeTone = "neutral" | "success" | "warning" | "error" | "accent";

export function Badge({ tone = "neutral", className, ...rest }: HTMLAttributes<HTMLSpanElement> & { tone?: BadgeTone }) {
  return <span className={classNames("mv-badge", `mv-badge--${tone}`, className)} {...rest} />;
}
