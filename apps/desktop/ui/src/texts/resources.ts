import deErrors from "./de/errors.json";
import deHome from "./de/home.json";
import deOnboarding from "./de/onboarding.json";
import deShell from "./de/shell.json";
import deVoicePicker from "./de/voicePicker.json";
import enErrors from "./en/errors.json";
import enHome from "./en/home.json";
import enOnboarding from "./en/onboarding.json";
import enShell from "./en/shell.json";
import enVoicePicker from "./en/voicePicker.json";

// The frame's own texts and the home page's, which is part of the main chunk; each other page
// adds its namespaces when it loads (addTexts.ts). The voice
// picker of the setup wizard has its texts in the assistant settings' namespace, which that page
// completes.
export const resources = {
  de: { shell: deShell, home: deHome, errors: deErrors, onboarding: deOnboarding, settingsAi: deVoicePicker },
  en: { shell: enShell, home: enHome, errors: enErrors, onboarding: enOnboarding, settingsAi: enVoicePicker },
};
