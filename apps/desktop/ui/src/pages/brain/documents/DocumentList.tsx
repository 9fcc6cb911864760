import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { documentName, originalLine, readingLine, shownTone, stateLabel } from "./documentTexts";
import type { DocumentRecord } from "./documentTypes";

interface Props {
  documents: DocumentRecord[] | null;
  failure: string | null;
  openId: string | null;
  onOpen: (id: string) => void;
}

// "Hinterlegt": every current document with its state and how it was read.
export function DocumentList({ documents, failure, openId, onOpen }: Props) {
  const { t, i18n } = useTranslation("brain");
  return (
    <section className="mv-documents__list" aria-labelledby="mv-documents-list-title">
      <h3 id="mv-documents-list-title" className="mv-section-title">
        {t("documents.list.title")}
      </h3>
      {failure && (
        <p className="mv-alert mv-alert--error" role="alert">
          {t("documents.list.failed", { error: failure })}
        </p>
      )}
      {documents?.length === 0 && <p className="mv-documents__muted">{t("documents.list.empty")}</p>}
      <ul>
        {(documents ?? []).map((document) => (
          <li key={document.id} className={document.id === openId ? "mv-document mv-document--open" : "mv-document"}>
            <div className="mv-document__title">
              <button type="button" className="mv-document__open" onClick={() => onOpen(document.id)}>
                {documentName(document)}
              </button>
              <Badge tone={shownTone(document)}>{stateLabel(document, t)}</Badge>
              {document.version > 1 && <span className="mv-documents__muted">{t("documents.list.version", { version: document.version })}</span>}
            </div>
            <p className="mv-documents__muted">
              {originalLine(document, t, i18n.language)}
            </p>
            <p className="mv-documents__muted">{readingLine(document, t)}</p>
          </li>
        ))}
      </ul>
    </section>
  );
}
