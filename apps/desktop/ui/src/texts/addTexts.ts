import i18n from "i18next";
import type { Language } from "./language";
import type { Namespace } from "./namespaces";

export type TextBundles = Record<Language, Partial<Record<Namespace, Record<string, unknown>>>>;

// A page brings its own namespaces: added when its module loads, before it first renders.
export function addTexts(bundles: TextBundles): void {
  for (const [language, namespaces] of Object.entries(bundles)) {
    for (const [namespace, texts] of Object.entries(namespaces)) {
      i18n.addResourceBundle(language, namespace, texts, true, true);
    }
  }
}
