import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import type { FootprintSnapshot, TimeframeBias } from "./tradingTypes";

const qualityTones = { available: "success", partial: "warning", unavailable: "neutral", stale: "warning" } as const;

const fixed = (value: number | null, digits: number) => (value === null ? "—" : value.toFixed(digits));
const percent = (value: number | null) => (value === null ? "—" : `${Math.round(value)}%`);
const signed = (value: number | null) => (value === null ? "—" : `${value > 0 ? "+" : ""}${value.toFixed(0)}`);
const count = (value: number | null | undefined) => (value === null || value === undefined ? "—" : String(value));

function BiasLine({ bias }: { bias: TimeframeBias | null }) {
  const { t } = useTranslation("trading");
  const round = (value: number | undefined) => Math.round(value ?? 0);
  if (!bias) return <span>{t("orderflow.biasNone")}</span>;
  if (bias.bias === "long") return <Badge tone="success">{t("orderflow.biasLong", { value: round(bias.strength_pct) })}</Badge>;
  if (bias.bias === "short") return <Badge tone="error">{t("orderflow.biasShort", { value: round(bias.strength_pct) })}</Badge>;
  if (bias.bias === "divergent") {
    return (
      <Badge tone="warning">
        {t("orderflow.biasDivergent", { shortTerm: round(bias.short_term_long_pct), structural: round(bias.structural_long_pct) })}
      </Badge>
    );
  }
  return <span>{t("orderflow.biasNeutral")}</span>;
}

interface Props {
  symbol: string;
  timeframe: string;
  snapshot: FootprintSnapshot | null;
  bias: TimeframeBias | null;
  loading: boolean;
}

// The footprint that last came in through the TradingView relay, as analytics scores, never as
// real order counts.
export function OrderflowCard({ symbol, timeframe, snapshot, bias, loading }: Props) {
  const { t } = useTranslation("trading");
  const bar = snapshot?.bar ?? null;
  if (!snapshot || !bar) {
    return <p className="mv-trading-muted">{loading ? t("orderflow.loading") : t("orderflow.none")}</p>;
  }
  const native = bar.footprintSource === "tradingview_native";
  const area = bar.val === null && bar.vah === null ? "—" : `${fixed(bar.val, 5)}–${fixed(bar.vah, 5)}`;
  const metrics: [string, string][] = [
    [t("orderflow.buyVolume"), fixed(bar.buyVolume, 0)],
    [t("orderflow.sellVolume"), fixed(bar.sellVolume, 0)],
    [t("orderflow.delta"), signed(bar.delta)],
    [t("orderflow.deltaPercent"), fixed(bar.deltaPercent, 1)],
    [t("orderflow.buyPressure"), percent(bar.buyPercent)],
    [t("orderflow.sellPressure"), percent(bar.sellPercent)],
    [t("orderflow.poc"), fixed(bar.poc, 5)],
    [t("orderflow.valueArea"), area],
    [t("orderflow.buyImbalances"), count(snapshot.imbalanceBuyCount)],
    [t("orderflow.sellImbalances"), count(snapshot.imbalanceSellCount)],
  ];
  return (
    <div className="mv-trading-flow" data-testid="trading-orderflow">
      <div className="mv-trading-result__head">
        <strong>{t("orderflow.heading")}</strong>
        <Badge tone={native ? "success" : "warning"}>{native ? t("orderflow.native") : t("orderflow.estimated")}</Badge>
        <span>{`${symbol} · ${timeframe}`}</span>
        <Badge tone={qualityTones[snapshot.effectiveDataQuality] ?? "neutral"}>{t(`orderflow.quality.${snapshot.effectiveDataQuality}`)}</Badge>
      </div>
      <dl className="mv-trading-figures">
        {metrics.map(([label, value]) => (
          <div key={label} className="mv-trading-figures__item">
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <div className="mv-trading-result__head">
        <span>{t("orderflow.bias")}</span>
        <BiasLine bias={bias} />
      </div>
      <p className="mv-trading-muted">{native ? t("orderflow.nativeNote") : t("orderflow.estimatedNote")}</p>
    </div>
  );
}
