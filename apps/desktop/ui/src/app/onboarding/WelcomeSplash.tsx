import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { api } from "../../client/api";
import { classNames } from "../../components/classNames";
import { prefersReducedMotion } from "../../components/reducedMotion";
import { useResponsiveSize } from "../../components/useResponsiveSize";
import { playChime } from "./chime";
import { markWelcomeShown } from "./onboardingFlags";
import { SplashOrb } from "./SplashOrb";
import { drawSplashFrame, makeSplashPoints, particleFrameMs, placeSplashPoints, splashFrameChanged, type SplashFrame } from "./splashParticles";
import { chimeAtMs, fadeOutMs, reducedMotionLeaveMs, splashMayLeave } from "./splashTiming";

type TaskState = "pending" | "done" | "error";

// Only whether each answers counts, not what it answers.
const startTasks = [
  { label: "welcome.tasks.loadSettings", run: api.getGeneralSettings },
  { label: "welcome.tasks.checkAiProvider", run: api.getProviderSettings },
] as const;

const taskMarks: Record<TaskState, string> = { pending: "…", done: "✓", error: "!" };

function useStartTasks(): TaskState[] {
  const [states, setStates] = useState<TaskState[]>(() => startTasks.map(() => "pending"));
  useEffect(() => {
    let live = true;
    startTasks.forEach((task, index) => {
      void task.run().then(
        () => "done" as const,
        () => "error" as const,
      ).then((state) => {
        if (live) setStates((previous) => previous.map((old, i) => (i === index ? state : old)));
      });
    });
    return () => {
      live = false;
    };
  }, []);
  return states;
}

// Sizes the canvas to the window in device pixels and draws in CSS pixels.
function prepareCanvas(canvas: HTMLCanvasElement): CanvasRenderingContext2D | null {
  const ratio = window.devicePixelRatio || 1;
  const width = Math.round(window.innerWidth * ratio);
  const height = Math.round(window.innerHeight * ratio);
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  // Drawn by the processor: a few dots a frame cost it little, while a view without a graphics
  // card would hand each of them to its emulated one, which takes every core for a moment.
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context?.setTransform(ratio, 0, 0, ratio, 0, 0);
  return context;
}

const beneathHiddenClass = "mv-splash-covers";

// While the splash stands opaque the page beneath shows nothing, yet it would still be painted
// and composited every frame (its blurred layers above all); it shows again as the splash fades.
function useHiddenBeneath(hidden: boolean): void {
  useEffect(() => {
    if (!hidden) return;
    document.documentElement.classList.add(beneathHiddenClass);
    return () => document.documentElement.classList.remove(beneathHiddenClass);
  }, [hidden]);
}

// Greets every run while the first data loads; leaves by itself, on a click or on any key.
export function WelcomeSplash({ onClosed }: { onClosed: () => void }) {
  const { t } = useTranslation("onboarding");
  const [reduced] = useState(prefersReducedMotion);
  const states = useStartTasks();
  const settled = states.every((state) => state !== "pending");
  const settledRef = useRef(settled);
  settledRef.current = settled;
  const [revealed, setRevealed] = useState(reduced);
  const [leaving, setLeaving] = useState(false);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const orbRef = useRef<HTMLSpanElement>(null);
  const contentRef = useRef<HTMLSpanElement>(null);
  const orbSize = useResponsiveSize(140, 260, 0.22);

  const leftRef = useRef(false);
  const dismiss = useCallback(() => {
    if (leftRef.current) return;
    leftRef.current = true;
    setLeaving(true);
    markWelcomeShown();
    setTimeout(onClosed, fadeOutMs);
  }, [onClosed]);

  // The key that closes the splash is spent on it: the tour beneath must not take it as its own
  // (Escape would skip it, Enter press its focused button).
  useEffect(() => {
    const swallow = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopImmediatePropagation();
      dismiss();
    };
    window.addEventListener("keydown", swallow, { capture: true });
    return () => window.removeEventListener("keydown", swallow, { capture: true });
  }, [dismiss]);

  useHiddenBeneath(!leaving);

  useEffect(() => {
    if (reduced) {
      const timer = setTimeout(dismiss, reducedMotionLeaveMs);
      return () => clearTimeout(timer);
    }
    // Its times count from its first frame, when it is first seen, and on the clock: a frame's
    // own time is when the frame began, which on a busy start can lie before the splash was
    // even mounted, and would let it leave early.
    let start: number | null = null;
    const points = makeSplashPoints();
    let chimed = false;
    let shown = false;
    let frame = 0;
    // The orb's centre and the canvas's size are read again only when the layout may have moved
    // them: reading the layout every frame would lay out the page loading beneath each time.
    let placed: { context: CanvasRenderingContext2D; centre: { x: number; y: number } } | null = null;
    let drawn: SplashFrame | null = null;
    let drawnAt = Number.NEGATIVE_INFINITY;
    const replace = () => {
      placed = null;
    };
    const place = () => {
      const canvas = canvasRef.current;
      const context = canvas && prepareCanvas(canvas);
      const orb = orbRef.current?.getBoundingClientRect();
      if (!context || !orb) return null;
      drawn = null;
      return { context, centre: { x: orb.left + orb.width / 2, y: orb.top + orb.height / 2 } };
    };
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(replace) : null;
    [orbRef.current, contentRef.current].forEach((element) => element && observer?.observe(element));
    window.addEventListener("resize", replace);
    const tick = () => {
      const now = performance.now();
      start ??= now;
      const elapsed = now - start;
      // For the start-up benchmark: the splash's first frame.
      if (!shown) {
        shown = true;
        performance.mark("mirevast:splash-shown");
      }
      placed ??= place();
      if (placed && (drawn === null || now - drawnAt >= particleFrameMs)) {
        const size = { width: window.innerWidth, height: window.innerHeight };
        const next = placeSplashPoints(points, elapsed, placed.centre, size);
        if (splashFrameChanged(drawn, next)) {
          drawSplashFrame(placed.context, next, size);
          drawn = next;
          drawnAt = now;
        }
      }
      if (!chimed && elapsed >= chimeAtMs) {
        chimed = true;
        playChime();
        setRevealed(true);
      }
      if (splashMayLeave(elapsed, settledRef.current)) {
        dismiss();
        return;
      }
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
      window.removeEventListener("resize", replace);
    };
  }, [reduced, dismiss]);

  return (
    <button
      type="button"
      className={classNames("mv-splash", leaving && "mv-splash--leaving")}
      data-covers-page
      aria-label={t("welcome.ariaContinue")}
      onClick={dismiss}
    >
      {!reduced && <canvas ref={canvasRef} className="mv-splash__particles" aria-hidden="true" />}
      <span ref={contentRef} className="mv-splash__content">
        <span ref={orbRef} className="mv-splash__orb">
          <SplashOrb size={orbSize} state={settled ? "idle" : "thinking"} />
        </span>
        <span className={classNames("mv-splash__title", revealed && "mv-splash__title--shown")}>MIREVAST</span>
        <span className={classNames("mv-splash__tagline", revealed && "mv-splash__title--shown")}>{t("welcome.tagline")}</span>
        {!reduced && (
          <span className="mv-splash__tasks">
            {startTasks.map((task, index) => (
              <span key={task.label} className={classNames("mv-splash__task", `mv-splash__task--${states[index]}`)}>
                {t(task.label)} {taskMarks[states[index]]}
              </span>
            ))}
          </span>
        )}
        <span className="mv-splash__hint">{t("welcome.tapToContinue")}</span>
      </span>
    </button>
  );
}
