import deErrors from "./de/errors.json";
import deShell from "./de/shell.json";
import enErrors from "./en/errors.json";
import enShell from "./en/shell.json";

export const resources = {
  de: { shell: deShell, errors: deErrors },
  en: { shell: enShell, errors: enErrors },
};
