import deErrors from "./de/errors.json";
import deOnboarding from "./de/onboarding.json";
import deShell from "./de/shell.json";
import deVoicePicker from "./de/voicePicker.json";
import enErrors from "./en/errors.json";
import enOnboarding from "./en/onboarding.json";
import enShell from "./en/shell.json";
import enVoicePicker from "./en/voicePicker.json";

// The frame's own texts; each page adds its namespaces when it loads (addTexts.ts). The voice
// picker of the setup wizard has its texts in the assistant settings' namespace, which that page
// completes.
export const resources = {
  de: { shell: deShell, errors: deErrors, onboarding: deOnboarding, settingsAi: deVoicePicker },
  en: { shell: enShell, errors: enErrors, onboarding: enOnboarding, settingsAi: enVoicePicker },
};
