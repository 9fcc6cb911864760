import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { formatGermanTime } from "../../../texts/formatTime";
import { arrivalLine, formatSize, mediaTypeName, stateLabel } from "./documentTexts";
import type { DocumentDetail as Detail, PassageHit } from "./documentTypes";

interface Props {
  detail: Detail;
  passage: PassageHit | null;
  onOpenVersion: (id: string) => void;
  onDelete: () => void;
  onClose: () => void;
}

function PassageView({ passage }: { passage: PassageHit }) {
  const { t } = useTranslation("brain");
  return (
    <section className="mv-document-detail__passage" aria-label={t("documents.passage.title", { ordinal: passage.ordinal })}>
      <h4>
        {t("documents.passage.title", { ordinal: passage.ordinal })}
        {passage.heading && t("documents.passage.heading", { heading: passage.heading })}
        {passage.page !== null && t("documents.passage.page", { page: passage.page })}
      </h4>
      {passage.recognised && <p className="mv-documents__note">{t("documents.passage.recognised")}</p>}
      <p className="mv-document-detail__text">{passage.text}</p>
    </section>
  );
}

// One document: its version, that its original is kept, its versions and arrivals, and the
// passage a search led to.
export function DocumentDetail({ detail, passage, onOpenVersion, onDelete, onClose }: Props) {
  const { t, i18n } = useTranslation("brain");
  const { source, versions, arrivals } = detail;
  const shownIsCurrent = versions.length === 0 || versions[0].id === source.id;
  return (
    <article className="mv-document-detail" aria-labelledby="mv-document-detail-title">
      <header className="mv-document-detail__head">
        <h3 id="mv-document-detail-title" className="mv-section-title">
          {source.originalFilename ?? t("documents.detail.unnamed")}
        </h3>
        <div className="mv-document-detail__actions">
          <Button variant="danger" onClick={onDelete}>
            {t("documents.detail.delete")}
          </Button>
          <Button variant="ghost" onClick={onClose}>
            {t("documents.detail.close")}
          </Button>
        </div>
      </header>
      <p className="mv-documents__muted">
        {t("documents.detail.summary", {
          version: source.version,
          size: formatSize(source.byteSize, i18n.language),
          mediaType: mediaTypeName(source.mediaType, t),
          count: detail.passages,
          state: stateLabel(source, t),
        })}
      </p>
      <p className="mv-documents__muted">{t("documents.detail.kept")}</p>
      {versions.length > 1 && (
        <div>
          <p>{t("documents.detail.versions")}</p>
          <ul className="mv-document-detail__versions">
            {versions.map((version, index) => (
              <li key={version.id}>
                <button type="button" className="mv-document__open" onClick={() => onOpenVersion(version.id)}>
                  {t("documents.detail.versionLabel", { version: version.version })}
                </button>
                {` — ${formatGermanTime(version.receivedAt, true, version.receivedAt)}`}
                {version.id === source.id && t("documents.detail.shown")}
                {index === 0 ? t("documents.detail.current") : t("documents.detail.earlier")}
              </li>
            ))}
          </ul>
          {!shownIsCurrent && <p className="mv-documents__note">{t("documents.detail.corrected")}</p>}
        </div>
      )}
      <div>
        <p>{t("documents.detail.arrivals")}</p>
        <ul className="mv-document-detail__arrivals">
          {arrivals.map((arrival, index) => (
            <li key={index}>
              {arrivalLine(arrival, t)}
              {arrival.arrivedAs && t("documents.detail.arrivedAs", { name: arrival.arrivedAs })}
            </li>
          ))}
        </ul>
      </div>
      {passage && <PassageView passage={passage} />}
    </article>
  );
}
