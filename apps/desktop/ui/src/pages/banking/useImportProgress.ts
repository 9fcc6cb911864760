import { useCallback, useEffect, useRef, useState } from "react";
import { listen } from "../../client/transport";
import type { ImportProgressEvent } from "./bankingTypes";

export const importProgressEvent = "mirevast://bank-import-progress";

export interface ImportCount {
  done: number;
  total: number;
}

// How far the running import of `file` has come, from the back end's progress events; none
// before the first event and after `reset`. Events of another file are not this import's; the
// latest event is kept, so that following a file its event already told counts it at once.
export function useImportProgress(): { count: ImportCount | null; follow: (file: string | null) => void } {
  const [count, setCount] = useState<ImportCount | null>(null);
  const followed = useRef<string | null>(null);
  const latest = useRef<ImportProgressEvent | null>(null);
  useEffect(
    () =>
      listen<ImportProgressEvent>(importProgressEvent, (event) => {
        latest.current = event;
        if (followed.current !== null && event.file === followed.current) {
          setCount({ done: event.done, total: event.total });
        }
      }),
    [],
  );
  const follow = useCallback((file: string | null) => {
    followed.current = file;
    const told = latest.current;
    // An import over is no start for the next one of the same file.
    if (file === null) latest.current = null;
    setCount(file !== null && told?.file === file ? { done: told.done, total: told.total } : null);
  }, []);
  return { count, follow };
}
