import { useEffect, useState } from "react";

// The names of the audio devices one list command gives; a failure gives none.
export function useDeviceNames(list: () => Promise<string[]>): string[] {
  const [names, setNames] = useState<string[]>([]);
  useEffect(() => {
    let live = true;
    list().then(
      (answer) => live && setNames(answer),
      () => live && setNames([]),
    );
    return () => {
      live = false;
    };
  }, [list]);
  return names;
}

// "Systemstandard" (no device) and then the devices.
export function deviceOptions(names: string[], systemDefault: string) {
  return [{ value: null as string | null, label: systemDefault }, ...names.map((name) => ({ value: name, label: name }))];
}
