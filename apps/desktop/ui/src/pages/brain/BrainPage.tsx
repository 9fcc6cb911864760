import { useCallback } from "react";
import { useTranslation } from "react-i18next";
import { useSearchParams } from "react-router";
import { classNames } from "../../components/classNames";
import { brainTabs, type BrainTab } from "../../navigation/brainLinks";
import { BrainHead } from "./BrainHead";
import { DiamondTab } from "./diamond/DiamondTab";
import { DocumentsTab } from "./documents/DocumentsTab";
import { GraphTab } from "./graph/GraphTab";
import { LearnedTab } from "./learned/LearnedTab";
import { documentKinds, type DocumentKind } from "./starmap/starMap";
import { StarMapTab } from "./starmap/StarMapTab";
import { TimelineTab } from "./timeline/TimelineTab";
import "./brain.css";
import { registerBrainTexts } from "./texts/registerBrainTexts";

registerBrainTexts();

// The documents tab shows one kind when the map asked for it.
function askedKind(params: URLSearchParams): DocumentKind | null {
  const kind = params.get("kind");
  return documentKinds.find((known) => known === kind) ?? null;
}

// The brain page: a head with the orb, the title and the active path, then its views as tabs. The address names the tab (`tab`) and, for the
// documents, a document to open by its file name (`document`) or id (`documentId`) and a kind
// to show alone (`kind`).
export function BrainPage() {
  const { t } = useTranslation("brain");
  const [params, setParams] = useSearchParams();
  const asked = params.get("tab") as BrainTab | null;
  const tab: BrainTab = asked !== null && brainTabs.includes(asked) ? asked : brainTabs[0];
  const choose = (next: BrainTab) => setParams({ tab: next }, { replace: true });
  const nameOpened = useCallback(
    () =>
      setParams(
        (current) => {
          const next = new URLSearchParams(current);
          next.delete("document");
          next.delete("documentId");
          return next;
        },
        { replace: true },
      ),
    [setParams],
  );

  return (
    <div className="mv-brain">
      <header className="mv-brain__head">
        <BrainHead />
        <div className="mv-brain__tabs" role="tablist" aria-label={t("tabs.label")}>
          {brainTabs.map((id) => (
            <button
              key={id}
              type="button"
              role="tab"
              id={`mv-brain-tab-${id}`}
              aria-selected={id === tab}
              aria-controls={`mv-brain-panel-${id}`}
              className={classNames("mv-brain__tab", id === tab && "mv-brain__tab--current")}
              onClick={() => choose(id)}
            >
              {t(`tabs.${id}`)}
            </button>
          ))}
        </div>
      </header>
      <div role="tabpanel" id={`mv-brain-panel-${tab}`} aria-labelledby={`mv-brain-tab-${tab}`} className="mv-brain__panel">
        {tab === "brain" && <DiamondTab />}
        {tab === "network" && <GraphTab />}
        {tab === "documents" && (
          <DocumentsTab openName={params.get("document")} openId={params.get("documentId")} kind={askedKind(params)} onNameOpened={nameOpened} />
        )}
        {tab === "map" && <StarMapTab onOpenDocument={(id) => setParams({ tab: "documents", documentId: id })} onOpenKind={(kind) => setParams({ tab: "documents", kind })} />}
        {tab === "learned" && <LearnedTab />}
        {tab === "timeline" && <TimelineTab />}
      </div>
    </div>
  );
}
