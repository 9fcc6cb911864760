import { useEffect, useState } from "react";
import { errorMessage } from "../../client/errors";
import { useOptimisticSetting, type OptimisticSetting } from "./useOptimisticSetting";

// An optimistic setting that loads its value when the card mounts; `load` and `save` are the
// page's api functions, which never change.
export function useLoadedSetting<T>(
  load: () => Promise<T>,
  save: (value: T) => Promise<unknown>,
): OptimisticSetting<T> & { loadError: string | null } {
  const setting = useOptimisticSetting<T>(save);
  const [loadError, setLoadError] = useState<string | null>(null);
  const { setValue } = setting;
  useEffect(() => {
    let live = true;
    load().then(
      (value) => live && setValue(value),
      (failure) => live && setLoadError(errorMessage(failure)),
    );
    return () => {
      live = false;
    };
  }, [load, setValue]);
  return { ...setting, loadError };
}
