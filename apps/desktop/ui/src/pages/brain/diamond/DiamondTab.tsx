import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { activeLanguage, formatLocale } from "../../../texts/language";
import { graphApi } from "../graph/graphApi";
import type { BrainConstellation } from "../graph/graphTypes";
import { BrainDiamondGraph3D } from "./BrainDiamondGraph3D";
import { diamondFillRatio } from "./brainDiamondLayout";
import { brainFigures, brainModel, countedHubs, hubPointPrefix, searchHits } from "./brainModel";
import { hubColour } from "./hubColours";
import { PointDetails } from "./PointDetails";
import { SaveKnowledge } from "./SaveKnowledge";
import "./diamond.css";

// The brain view: the account's graph as a diamond that forms as knowledge grows, its figures,
// a search that lights up matching points, the selected point's details, storing new knowledge
// and the list of areas. A reload keeps the view standing; older answers are dropped.
export function DiamondTab() {
  const { t } = useTranslation("brain");
  // No constellation: nobody is signed in. A failed read keeps a constellation shown before.
  const loaded = useDomainQuery(["memory", "account"], graphApi.constellation);
  const [selected, setSelected] = useState<string | null>(null);
  const [query, setQuery] = useState("");

  if (loaded.loading) return <p className="mv-gehirn__note">{t("gehirn.loading")}</p>;
  if (loaded.data === null && loaded.error === null) return <p className="mv-gehirn__note">{t("gehirn.signedOut")}</p>;
  if (loaded.data === null)
    return (
      <div className="mv-gehirn__note mv-gehirn__note--failed" role="alert">
        <p>{t("gehirn.failed")}</p>
        <p>{loaded.error}</p>
        <button type="button" className="mv-button mv-button--secondary" onClick={() => void loaded.reload()}>
          {t("gehirn.retry")}
        </button>
      </div>
    );
  return <BrainView graph={loaded.data} selected={selected} onSelect={setSelected} query={query} onQuery={setQuery} onStored={loaded.reload} />;
}

function BrainView({
  graph,
  selected,
  onSelect,
  query,
  onQuery,
  onStored,
}: {
  graph: BrainConstellation;
  selected: string | null;
  onSelect: (id: string | null) => void;
  query: string;
  onQuery: (text: string) => void;
  onStored: () => Promise<boolean>;
}) {
  const { t } = useTranslation("brain");
  const locale = formatLocale(activeLanguage());
  const number = (value: number) => value.toLocaleString(locale);
  const model = useMemo(() => brainModel(graph), [graph]);
  const hits = useMemo(() => searchHits(model.nodes, query), [model, query]);
  const figures = brainFigures(graph);
  const maturity = diamondFillRatio(graph.total);
  const percent = Math.round(100 * maturity);
  const hubs = countedHubs(graph);
  const chosen = model.nodes.some((node) => node.id === selected) ? selected : null;

  return (
    <div className="mv-gehirn">
      <section className="mv-gehirn__figures" aria-label={t("gehirn.figures.label")}>
        <Figure label={t("gehirn.figures.points")} value={number(figures.points)} />
        <Figure label={t("gehirn.figures.links")} value={number(figures.links)} />
        <Figure label={t("gehirn.figures.areas")} value={number(figures.areas)} />
        <div className="mv-gehirn__gauge">
          <div className="mv-gehirn__gauge-head">
            <span>{t("gehirn.gauge.title")}</span>
            <strong>{`${percent} %`}</strong>
          </div>
          <div className="mv-gehirn__bar" role="progressbar" aria-label={t("gehirn.gauge.title")} aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100}>
            <span style={{ width: `${Math.max(2, Math.min(100, percent))}%` }} />
          </div>
          <p>{percent >= 100 ? t("gehirn.gauge.done") : t("gehirn.gauge.growing")}</p>
        </div>
      </section>
      <div className="mv-gehirn__body">
        <section className="mv-gehirn__stage" aria-label={t("gehirn.view.label")}>
          <input
            className="mv-input"
            type="search"
            value={query}
            aria-label={t("gehirn.search.label")}
            placeholder={t("gehirn.search.placeholder")}
            onChange={(event) => onQuery(event.target.value)}
          />
          <p className="mv-gehirn__line" role="status">
            {graph.nodes.length === 0
              ? t("gehirn.search.empty")
              : hits === null
                ? ""
                : hits.size === 0
                  ? t("gehirn.search.none")
                  : t("gehirn.search.hits", { count: hits.size })}
          </p>
          <BrainDiamondGraph3D
            nodes={model.nodes}
            links={model.links}
            maturity={maturity}
            selectedId={chosen}
            highlight={hits}
            onSelect={onSelect}
            fallback={<p className="mv-gehirn__flat">{t("gehirn.view.flat")}</p>}
          />
          <p className="mv-gehirn__hint">{t("gehirn.view.hint")}</p>
        </section>
        <aside className="mv-gehirn__side">
          <PointDetails graph={graph} selected={chosen} onSelect={onSelect} />
          <SaveKnowledge onStored={onStored} />
          <section className="mv-gehirn__panel" aria-label={t("gehirn.areas.title")}>
            <h2 className="mv-gehirn__title">{t("gehirn.areas.title")}</h2>
            <ul className="mv-gehirn__areas">
              {hubs.map((hub) => (
                <li key={hub.id}>
                  <button
                    type="button"
                    className="mv-gehirn__area"
                    aria-pressed={chosen === hubPointPrefix + hub.id}
                    onClick={() => onSelect(hubPointPrefix + hub.id)}
                  >
                    <span className="mv-gehirn__dot" style={{ background: hubColour(hub.id).primary }} />
                    <span>{hub.label}</span>
                    <span className="mv-gehirn__count">{number(hub.count)}</span>
                  </button>
                </li>
              ))}
            </ul>
          </section>
        </aside>
      </div>
    </div>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="mv-gehirn__figure">
      <span>{label}</span>
      <strong>{value}</strong>
    </div>
  );
}
