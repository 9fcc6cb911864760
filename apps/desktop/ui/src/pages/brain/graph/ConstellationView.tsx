import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { useRequestGuard } from "../../../refresh/useRequestGuard";
import { layOutConstellation, type ConstellationLayout } from "./constellationLayout";
import { graphApi } from "./graphApi";

const size = 640;

// The whole graph at once: every hub's nodes around it, the links between them.
export function ConstellationView({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation("brain");
  const [layout, setLayout] = useState<{ drawn: ConstellationLayout; total: number } | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const guard = useRequestGuard();

  useEffect(() => {
    const current = guard();
    graphApi.constellation().then(
      (constellation) => {
        if (!current()) return;
        if (constellation === null) setFailure(t("graph.signedOut"));
        else setLayout({ drawn: layOutConstellation(constellation, size), total: constellation.total });
      },
      (error) => current() && setFailure(errorMessage(error)),
    );
  }, [guard, t]);

  return (
    <section className="mv-graph__constellation" aria-label={t("graph.constellation.title")}>
      <div className="mv-graph__detail-head">
        <h2 className="mv-graph__section-title">{t("graph.constellation.title")}</h2>
        <button type="button" className="mv-button mv-button--ghost" onClick={onClose}>
          {t("graph.node.close")}
        </button>
      </div>
      {failure !== null ? (
        <p className="mv-graph__note mv-graph__note--failed" role="alert">
          {failure}
        </p>
      ) : layout === null ? (
        <p className="mv-graph__note">{t("graph.loading")}</p>
      ) : (
        <>
          <p className="mv-graph__note">
            {t("graph.constellation.summary", { shown: layout.drawn.nodes.length, total: layout.total, links: layout.drawn.lines.length })}
          </p>
          <svg className="mv-graph__sky" viewBox={`0 0 ${size} ${size}`} role="img" aria-label={t("graph.constellation.title")}>
            {layout.drawn.lines.map((line) => (
              <line key={line.id} x1={line.x1} y1={line.y1} x2={line.x2} y2={line.y2} className="mv-graph__sky-line" />
            ))}
            {layout.drawn.nodes.map((node) => (
              <circle key={node.id} cx={node.x} cy={node.y} r={3} className="mv-graph__sky-node">
                <title>{node.label}</title>
              </circle>
            ))}
            {layout.drawn.hubs.map((hub) => (
              <text key={hub.id} x={hub.x} y={hub.y} className="mv-graph__sky-hub" textAnchor="middle">
                {hub.label}
              </text>
            ))}
          </svg>
        </>
      )}
    </section>
  );
}
