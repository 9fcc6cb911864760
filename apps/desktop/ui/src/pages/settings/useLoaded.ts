import { useEffect, useState } from "react";
import { errorMessage } from "../../client/errors";

export type Loaded<T> = { state: "loading" } | { state: "ready"; value: T } | { state: "failed"; error: string };

// One request when the view mounts (and again when `key` changes); an answer that arrives after
// the view went is dropped.
export function useLoaded<T>(load: () => Promise<T>, key: unknown = 0): [Loaded<T>, (value: T) => void] {
  const [loaded, setLoaded] = useState<Loaded<T>>({ state: "loading" });
  useEffect(() => {
    let live = true;
    load().then(
      (value) => live && setLoaded({ state: "ready", value }),
      (failure) => live && setLoaded({ state: "failed", error: errorMessage(failure) }),
    );
    return () => {
      live = false;
    };
    // The loader is the caller's; `key` says when to ask again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);
  return [loaded, (value: T) => setLoaded({ state: "ready", value })];
}
