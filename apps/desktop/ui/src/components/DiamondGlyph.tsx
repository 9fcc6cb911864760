import { useId } from "react";

// A small cut diamond whose fill grows with the progress over all levels.
export function DiamondGlyph({ overallProgress, size = 16 }: { overallProgress: number; size?: number }) {
  const id = useId();
  const fill = 0.35 + 0.65 * Math.min(1, Math.max(0, overallProgress));
  return (
    <svg className="mv-diamond-glyph" width={size} height={size} viewBox="0 0 24 24" aria-hidden="true">
      <defs>
        <linearGradient id={id} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#FF6BEF" />
          <stop offset="1" stopColor="#8A3BEE" />
        </linearGradient>
      </defs>
      <path
        d="M12 1.5 L15.2 8.8 L14 15.5 L12.4 20.5 L9.6 16.5 L8.4 9.4 Z"
        fill={`url(#${id})`}
        fillOpacity={fill}
        stroke="#FFD6FB"
        strokeOpacity={Math.min(1, fill + 0.15)}
        strokeWidth="1"
        strokeLinejoin="round"
      />
      <path d="M8.4 9.4 L12 11.2 L15.2 8.8 M12 11.2 L12.4 20.5" fill="none" stroke="#FFD6FB" strokeOpacity={Math.min(1, fill + 0.15) * 0.6} strokeWidth="0.7" />
    </svg>
  );
}
