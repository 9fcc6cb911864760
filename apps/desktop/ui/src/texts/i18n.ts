import i18n from "i18next";
import { initReactI18next } from "react-i18next";
import { storedLanguage, supportedLanguages } from "./language";
import { namespaces } from "./namespaces";
import { resources } from "./resources";

// Every text is bundled, so the layer is ready as soon as this module has run.
export function initTexts(): void {
  void i18n.use(initReactI18next).init({
    lng: storedLanguage(),
    fallbackLng: "de",
    supportedLngs: [...supportedLanguages],
    ns: [...namespaces],
    defaultNS: "shell",
    resources,
    initAsync: false,
    returnEmptyString: false,
    interpolation: { escapeValue: false },
    react: { useSuspense: false },
    showSupportNotice: false,
  });
}
