import { useEffect, useMemo, useState } from "react";
import { createPortal } from "react-dom";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { documentsApi } from "../documents/documentsApi";
import type { DocumentRecord } from "../documents/documentTypes";
import { mediaTypeName } from "../documents/documentTexts";
import { StarMapCanvas, type StarMapData } from "./StarMapCanvas";
import { builtInGeometry, footnote, mapEntry, placeEntries, type DocumentKind, type Mentions, type StarGeometry } from "./starMap";
import "./starmap.css";

interface Mapped {
  documents: DocumentRecord[];
  mentions: Mentions;
}

const readMap = async (): Promise<Mapped> => {
  const [documents, mentions] = await Promise.all([documentsApi.list(), documentsApi.mentions()]);
  return { documents, mentions };
};

// The documents as a star map: each in a slot near its kind's hub, the references between them
// as lines. A click opens the document, or a hub's kind, in the documents tab.
export function StarMapTab({
  geometry = builtInGeometry,
  onOpenDocument,
  onOpenKind,
}: {
  geometry?: StarGeometry;
  onOpenDocument: (id: string) => void;
  onOpenKind: (kind: DocumentKind) => void;
}) {
  const { t } = useTranslation("brain");
  const [full, setFull] = useState(false);
  const query = useDomainQuery(["documents", "account"], readMap);
  // A failed read shows the failure, not the map of before.
  const loaded = query.error === null ? query.data : null;

  const view = useMemo(() => {
    if (loaded === null) return null;
    const entries = loaded.documents.map((document) => mapEntry(document, t("map.untitled"), mediaTypeName(document.mediaType, t)));
    const placement = placeEntries(entries, geometry);
    const neighbours = new Map<string, Set<string>>();
    const join = (a: string, b: string) => neighbours.set(a, (neighbours.get(a) ?? new Set()).add(b));
    for (const link of loaded.mentions.links) {
      join(link.from, link.to);
      join(link.to, link.from);
    }
    const data: StarMapData = { geometry, placement, neighbours };
    return { data, lines: footnote(entries, loaded.mentions, placement.leftOut, t), count: entries.length };
  }, [loaded, geometry, t]);

  useEffect(() => {
    if (!full) return;
    const close = (event: KeyboardEvent) => event.key === "Escape" && setFull(false);
    const overflow = document.body.style.overflow;
    document.body.style.overflow = "hidden";
    window.addEventListener("keydown", close);
    return () => {
      document.body.style.overflow = overflow;
      window.removeEventListener("keydown", close);
    };
  }, [full]);

  if (query.loading) return <p className="mv-starmap__note">{t("map.loading")}</p>;
  if (query.error !== null)
    return (
      <p className="mv-alert mv-alert--error" role="alert">
        {t("map.failed")}
      </p>
    );
  if (view === null || view.count === 0) return <p className="mv-starmap__note">{t("map.empty")}</p>;

  const map = (
    <section className={full ? "mv-starmap mv-starmap--full" : "mv-starmap"} aria-label={t("map.label")}>
      <div className="mv-starmap__bar">
        {full ? (
          <Button onClick={() => setFull(false)}>{t("map.close")}</Button>
        ) : (
          <Button variant="ghost" onClick={() => setFull(true)}>
            {t("map.fullscreen")}
          </Button>
        )}
      </div>
      <StarMapCanvas key={full ? "full" : "inline"} data={view.data} onOpenDocument={onOpenDocument} onOpenKind={onOpenKind} />
      {view.lines.map((line) => (
        <p key={line} className="mv-starmap__note">
          {line}
        </p>
      ))}
    </section>
  );
  // Over the whole window: above the frame's island and tools, out of the page's stacking.
  return full ? createPortal(map, document.body) : map;
}
