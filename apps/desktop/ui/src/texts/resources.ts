import deErrors from "./de/errors.json";
import deOnboarding from "./de/onboarding.json";
import deShell from "./de/shell.json";
import enErrors from "./en/errors.json";
import enOnboarding from "./en/onboarding.json";
import enShell from "./en/shell.json";

// The frame's own texts; each page adds its namespaces when it loads (addTexts.ts).
export const resources = {
  de: { shell: deShell, errors: deErrors, onboarding: deOnboarding },
  en: { shell: enShell, errors: enErrors, onboarding: enOnboarding },
};
