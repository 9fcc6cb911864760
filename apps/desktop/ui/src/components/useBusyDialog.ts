import { useCallback, useRef, useState } from "react";
import { useModalA11y } from "./useModalA11y";

// A modal dialog that runs one command: the keyboard kept inside it, and no closing it while
// the command runs.
export function useBusyDialog(onClose: () => void) {
  const [running, setRunning] = useState(false);
  const dialog = useRef<HTMLDivElement>(null);
  const close = useCallback(() => {
    if (!running) onClose();
  }, [running, onClose]);
  useModalA11y(dialog, close);
  return { dialog, running, setRunning, close };
}
