import { useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useAiIdentity } from "../../client/api";
import { useOrbAction, useOrbState } from "../../client/voice/orbState";
import { CrystalHero } from "../../components/crystal/CrystalHero";
import { LevelReadout } from "../../components/crystal/LevelReadout";
import { framesFor } from "../../components/frameSchedule";
import { growthProgress } from "../../components/growthLevels";
import { OrbGlow } from "../../components/OrbGlow";
import { usePageCovered } from "../../components/pageCovered";
import { prefersReducedMotion } from "../../components/reducedMotion";
import { PulsingPlaceholder } from "../../components/scenes/PulsingPlaceholder";
import { useResponsiveSize } from "../../components/useResponsiveSize";
import { useTimedMotion } from "../../components/useTimedMotion";
import { useUserActivity } from "../../components/useUserActivity";
import { VoiceControls } from "../../components/voice/VoiceControls";
import { VoiceOrb } from "../../components/VoiceOrb";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { activeLanguage, formatLocale } from "../../texts/language";
import { brainGraphOfMonth } from "./homeApi";
import { BrainMiniCard, KpiTrendCard, type BrainGraph } from "./HomeCards";
import { fastestFloat, paneFloat, paneOrder, paneRoutes, paneSlots, paneViews, type PaneName } from "./homePanes";
import { dayText, pulseAt } from "./homeRules";
import { ModulePane } from "./ModulePane";
import { SetupChecklist } from "./SetupChecklist";
import { startupBriefing } from "./startupBriefing";
import { useHomeData } from "./useHomeData";
import "./home.css";

const stageKey = "mirevast.last-known-stage";
// The panes float by half a pixel a frame: about three frames a second.
const floatStepPx = 0.5;
const floatMostFrames = 10;
const pulseMs = 3200;
const dockMs = 650;

function useClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), 30_000);
    return () => clearInterval(timer);
  }, []);
  return now;
}

function floatPanes(panes: Partial<Record<PaneName, HTMLElement | null>>, seconds: number) {
  for (const pane of paneOrder) {
    const [x, y] = paneFloat(paneSlots[pane], seconds);
    panes[pane]?.style.setProperty("translate", `${x.toFixed(2)}px ${y.toFixed(2)}px`);
  }
}

// "Level N erreicht." and the hero's light when the level rose since it was last seen here.
function useLevelPulse(stage: number | null): { reached: number | null; pulse: number } {
  const [reached, setReached] = useState<number | null>(null);
  const [pulse, setPulse] = useState(0);
  useEffect(() => {
    if (stage === null) return;
    const earlier = Number(localStorage.getItem(stageKey));
    if (earlier === stage) return;
    localStorage.setItem(stageKey, String(stage));
    if (!earlier || stage < earlier) return;
    setReached(stage);
    const start = performance.now();
    const reduced = prefersReducedMotion();
    let frame = 0;
    const tick = () => {
      const elapsed = performance.now() - start;
      if (!reduced) setPulse(pulseAt(elapsed, pulseMs));
      if (elapsed < pulseMs) frame = requestAnimationFrame(tick);
      else setReached(null);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [stage]);
  return { reached, pulse };
}

const readGraph = () => brainGraphOfMonth<BrainGraph>();
const readBriefing = async () => (await startupBriefing()).text;

// The owner's overview: greeting, first steps, the crystal among five module panes, voice,
// level, briefing, the brain and the payouts' weeks. It only reads.
export function HomePage() {
  const { t, i18n } = useTranslation("home");
  const navigate = useNavigate();
  const locale = formatLocale(activeLanguage());
  const now = useClock();
  const data = useHomeData();
  const identity = useAiIdentity().data;
  const graph = useDomainQuery("memory", readGraph, { retry: false }).data;
  const briefing = useDomainQuery([], readBriefing, { retry: false }).data;
  const [docking, setDocking] = useState<PaneName | null>(null);
  const dockTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const active = useUserActivity();
  // Under the welcome splash and the tour of a first start the page shows nothing the user could
  // see: its crystal waits until the page is first uncovered (its start in a software renderer is
  // the dearest work of a first start), and stays after, a later dialog only holding its frames.
  const covered = usePageCovered();
  const [uncovered, setUncovered] = useState(!covered);
  useEffect(() => {
    if (!covered) setUncovered(true);
  }, [covered]);
  const stage = useRef<HTMLElement>(null);
  const heroSize = Math.min(useResponsiveSize(280, 480, 0.4), useHeroRoom(stage));
  const orbSize = useResponsiveSize(90, 150, 0.14);
  const { orbState, orbLevel } = useOrbState();
  const orbAction = useOrbAction(orbState);
  const panes = useRef<Partial<Record<PaneName, HTMLButtonElement | null>>>({});
  const [reducedMotion] = useState(prefersReducedMotion);
  // Where the panes stand until they float: on their paths, as a float paused there.
  useLayoutEffect(() => floatPanes(panes.current, performance.now() / 1000), []);
  useTimedMotion(
    (seconds) => floatPanes(panes.current, seconds),
    framesFor(fastestFloat, floatStepPx, floatMostFrames),
    active && !covered && docking === null && !reducedMotion,
  );

  useEffect(() => () => clearTimeout(dockTimer.current), []);

  // A failed or absent summary is income 0: the hero stands at level 1.
  const progress = useMemo(
    () => (data.cashflowRead ? growthProgress(data.cashflow?.incomeCents ?? 0) : null),
    [data.cashflowRead, data.cashflow],
  );
  const { reached, pulse } = useLevelPulse(progress?.stage ?? null);
  const views = paneViews(data, t, locale, dayText(now));

  const open = (name: PaneName) => {
    if (docking) return;
    if (prefersReducedMotion()) {
      navigate(paneRoutes[name]);
      return;
    }
    setDocking(name);
    dockTimer.current = setTimeout(() => navigate(paneRoutes[name]), dockMs);
  };

  const name = identity?.preferredAddress.trim();
  const assistant = identity?.assistantName.trim();
  const dateLine = `${new Intl.DateTimeFormat(locale, { weekday: "long", day: "numeric", month: "long" }).format(now)} · ${new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" }).format(now)}`;

  return (
    <div className="mv-home" lang={i18n.language}>
      <header className="mv-home__header">
        <div>
          <h1>{name ? t("greeting", { name }) : t("greetingNoName")}</h1>
          <p className="mv-home__date">{dateLine}</p>
        </div>
        {assistant && (
          <button type="button" className="mv-home__assistant" onClick={() => navigate("/settings")}>
            {assistant}
          </button>
        )}
      </header>
      <SetupChecklist
        steps={{
          goal: (data.goals?.length ?? 0) > 0,
          shop: data.shopify !== null,
          // A summary of nothing is no imported statement.
          bank: data.cashflow !== null && data.cashflow.incomeCents + data.cashflow.expensesCents > 0,
          invoice: (data.invoices?.length ?? 0) > 0,
        }}
      />
      <section ref={stage} className="mv-home-stage">
        <div className="mv-home-stage__hero">
          {pulse > 0 && <span className="mv-home-stage__pulse" style={{ opacity: pulse }} aria-hidden="true" />}
          <span className="mv-home-stage__glow" aria-hidden="true">
            <OrbGlow size={heroSize * 2} />
          </span>
          {progress && uncovered ? (
            <CrystalHero
              progress={progress}
              size={heroSize}
              showLabel={false}
              pulse={pulse}
              busy={orbState !== "idle" && orbState !== "sleep"}
            />
          ) : (
            // Under a covering layer it stands still: a pulse beneath the tour's blur has the whole
            // window composited anew every frame.
            <PulsingPlaceholder size={heroSize} still={covered} />
          )}
        </div>
        {paneOrder.map((pane) => (
          <ModulePane
            key={pane}
            ref={(element) => {
              panes.current[pane] = element;
            }}
            view={views[pane]}
            slot={paneSlots[pane]}
            docking={docking === pane}
            receding={docking !== null && docking !== pane}
            onOpen={() => open(pane)}
            openWord={t("open")}
          />
        ))}
      </section>
      {progress && (
        <section className="mv-home__voice">
          <VoiceOrb state={orbState} level={orbLevel} accent={docking && docking !== "invoices" ? docking : "voice"} size={orbSize} onActivate={orbAction} />
          <VoiceControls />
          <LevelReadout progress={progress} />
          {reached !== null && <p className="mv-home__reached">{t("levelReached", { stage: reached })}</p>}
          <button type="button" className="mv-home__growth" onClick={() => navigate("/growth")}>
            {t("growth")} →
          </button>
        </section>
      )}
      {briefing && <p className="mv-home__briefing">{briefing}</p>}
      <section className="mv-home__cards">
        <BrainMiniCard graph={graph} />
        {data.payoutTrend && <KpiTrendCard payouts={data.payouts} trend={data.payoutTrend} locale={locale} />}
      </section>
      <nav className="mv-home__actions" aria-label={t("quickActions")}>
        <h2>{t("quickActions")}</h2>
        <button type="button" onClick={() => navigate("/chat")}>
          {t("talkTo", { name: assistant || "Mirevast" })}
        </button>
        <button type="button" onClick={() => navigate("/settings")}>
          {t("openSettings")}
        </button>
      </nav>
    </div>
  );
}

// On the wide stage the hero stands with 69 % of its height below the stage's 31 % line and the
// bottom panes start at 64 %: the room between is the most the hero may take without the middle
// pane covering the crystal. Unbounded where the panes flow in columns.
function useHeroRoom(stage: RefObject<HTMLElement | null>): number {
  const [room, setRoom] = useState(Infinity);
  useLayoutEffect(() => {
    const element = stage.current;
    if (!element || typeof ResizeObserver !== "function") return;
    const measure = () => {
      const placed = getComputedStyle(element).display === "block";
      setRoom(placed ? Math.floor(((0.64 - 0.31) * element.clientHeight) / 0.69) : Infinity);
    };
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [stage]);
  return room;
}
