import { useCallback, useState } from "react";
import { errorMessage } from "../../client/errors";

// A button's action: whether it runs, and the text of its last failure (`describe` turns the
// failure into that text). `run` answers the work's result, or undefined when it failed.
export function useAction(describe: (failure: unknown) => string = errorMessage) {
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const run = useCallback(
    async <T,>(work: () => Promise<T>): Promise<T | undefined> => {
      setRunning(true);
      setError(null);
      try {
        return await work();
      } catch (failure) {
        setError(describe(failure));
        return undefined;
      } finally {
        setRunning(false);
      }
    },
    [describe],
  );
  return { running, error, run };
}
