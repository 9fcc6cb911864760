import { useEffect, useRef, useState } from "react";

// A flag that is raised by `show` and lowers itself after `ms` (a "Gespeichert" note).
export function useTransientFlag(ms: number): { shown: boolean; show: () => void } {
  const [shown, setShown] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  return {
    shown,
    show: () => {
      clearTimeout(timer.current);
      setShown(true);
      timer.current = setTimeout(() => setShown(false), ms);
    },
  };
}
