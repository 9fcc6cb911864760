// "Systemstandard" (no device) and then the devices.
export function deviceOptions(names: string[], systemDefault: string) {
  return [{ value: null as string | null, label: systemDefault }, ...names.map((name) => ({ value: name, label: name }))];
}
