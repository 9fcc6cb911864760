import type { ReactNode } from "react";

// Every line icon: a 24 × 24 grid, 1.6 stroke in the current colour, round caps and joins.
export function LineIcon({ children, size = 20 }: { children: ReactNode; size?: number }) {
  return (
    <svg
      className="mv-icon"
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.6}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}
