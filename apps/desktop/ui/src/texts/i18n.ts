import i18n from "i18next";
import { initReactI18next } from "react-i18next";
import { storedLanguage, supportedLanguages } from "./language";
import { namespaces } from "./namespaces";
import { resources } from "./resources";

// The document's language follows the interface's, so the browser's own parts (date fields,
// hyphenation, the screen reader's voice) speak the same language as the texts.
const declareLanguage = (language: string) => {
  if (typeof document !== "undefined") document.documentElement.lang = language;
};

// Every text is bundled, so the layer is ready as soon as this module has run.
export function initTexts(): void {
  i18n.off("languageChanged", declareLanguage);
  i18n.on("languageChanged", declareLanguage);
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
