import { useEffect, useMemo, useRef, useState, type CSSProperties, type KeyboardEvent, type PointerEvent } from "react";
import { useTranslation } from "react-i18next";
import { scheduleFrames } from "./frameSchedule";
import { moduleColours } from "./moduleColours";
import { buildOrbModel, sizeTier, type OrbAccent, type OrbVisualState } from "./orb/orbModel";
import { OrbAnimator, parseHexColour, rgba, type GlowStyles, type OrbColours, type Rgb } from "./orb/orbRenderer";
import { prefersReducedMotion } from "./reducedMotion";
import { useInViewport } from "./useInViewport";
import { useUserActivity } from "./useUserActivity";

export interface VoiceOrbProps {
  state: OrbVisualState;
  level?: number;
  accent?: OrbAccent;
  size?: number;
  onActivate?: () => void;
  // Stand still in any state once a change has ended, until the next state, level or pointer.
  holdWhenSettled?: boolean;
}

const accentFallbacks: Record<OrbAccent, string> = {
  voice: "#8A00FF",
  commerce: "#F5A623",
  trading: "#FF00FF",
  networking: "#3E7BFA",
  payouts: "#2FD9C4",
  banking: "#FF6B4A",
};

function token(name: string, fallback: string): Rgb {
  const value = typeof getComputedStyle === "function" ? getComputedStyle(document.documentElement).getPropertyValue(name) : "";
  return parseHexColour(value) ?? (parseHexColour(fallback) as Rgb);
}

function coloursFor(accent: OrbAccent): OrbColours {
  const purple = token("--mv-accent-secondary", "#8A00FF");
  const accentColour = accent === "voice" ? purple : (parseHexColour(moduleColours[accent].primary) ?? (parseHexColour(accentFallbacks[accent]) as Rgb));
  return {
    magenta: token("--mv-ambient-magenta", "#FF00FF"),
    purple,
    accent: accentColour,
    voidColour: token("--mv-ambient-void", "#12002B"),
  };
}

// Style values are rounded so a layer is written only when it visibly changes.
const round = (value: number, step: number) => Math.round(value / step) * step;

const ringIsRound = (styles: GlowStyles) => Math.abs(styles.ringScaleX - styles.ringScaleY) < 0.002;

function glowCss(styles: GlowStyles, accent: Rgb) {
  const r = (value: number) => round(value, 0.002).toFixed(3);
  return {
    outer: [round(styles.outerOpacity, 0.01).toFixed(2), `scale(${r(styles.outerScaleX)}, ${r(styles.outerScaleY)})`],
    inner: [round(styles.innerOpacity, 0.01).toFixed(2), `scale(${r(styles.innerScaleX)}, ${r(styles.innerScaleY)})`],
    ring: [
      rgba(accent, round(styles.ringBorderAlpha, 0.01)),
      `0 0 ${round(styles.ringBlur, 0.5)}px ${round(styles.ringSpread, 0.25)}px ${rgba(accent, round(styles.ringGlowAlpha, 0.01))}`,
      // A round ring looks the same at every turn: it is turned only while the voice stretches
      // it, so that the turning writes nothing the rest of the time.
      ringIsRound(styles) ? `scale(${r(styles.ringScaleX)})` : `rotate(${round(styles.ringRotation, 0.005).toFixed(3)}rad) scale(${r(styles.ringScaleX)}, ${r(styles.ringScaleY)})`,
    ],
  };
}

// The assistant as a living sphere of particles; it draws only while on screen and visible: at
// up to 60 frames a second while it follows a voice, at most ten while anything else moves it, at
// a few while it rests and the user is active, not at all while it rests otherwise (see
// OrbAnimator.frameRate), and it stands still when the system asks for reduced motion.
export function VoiceOrb({ state, level = 0, accent = "voice", size = 320, onActivate, holdWhenSettled = false }: VoiceOrbProps) {
  const { t } = useTranslation("shell");
  const rootRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const outerRef = useRef<HTMLSpanElement>(null);
  const innerRef = useRef<HTMLSpanElement>(null);
  const ringRef = useRef<HTMLSpanElement>(null);
  const near = useInViewport(rootRef);
  const active = useUserActivity();
  const [reducedMotion] = useState(prefersReducedMotion);
  const tier = sizeTier(size);
  // Sizes of one tier share one model; a new tier or accent rebuilds it.
  const model = useMemo(() => buildOrbModel(tier, accent), [tier, accent]);
  const colours = useMemo(() => coloursFor(accent), [accent]);
  const [animator] = useState(() => new OrbAnimator(model, state, colours, reducedMotion, holdWhenSettled));

  // Wakes the drawing after a change, at the rate the orb then asks for; a no-op while it is not
  // running.
  const wake = useRef(() => {});

  useEffect(() => animator.setModel(model), [animator, model]);
  useEffect(() => animator.setColours(colours), [animator, colours]);
  useEffect(() => {
    animator.setState(state);
    wake.current();
  }, [animator, state]);
  useEffect(() => {
    animator.setLevel(level);
    wake.current();
  }, [animator, level]);
  useEffect(() => {
    animator.setDrifting(active);
    wake.current();
  }, [animator, active]);

  useEffect(() => {
    const canvas = canvasRef.current;
    const context = canvas?.getContext("2d");
    if (!canvas || !context || !near) return;
    const ratio = Math.min(2, window.devicePixelRatio || 1);
    canvas.width = Math.round(size * ratio);
    canvas.height = Math.round(size * ratio);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    const written = { outer: ["", ""], inner: ["", ""], ring: ["", "", ""] };
    const write = (element: HTMLElement | null, values: string[], seen: string[], keys: (keyof CSSStyleDeclaration)[]) => {
      if (!element) return;
      values.forEach((value, index) => {
        if (seen[index] === value) return;
        seen[index] = value;
        (element.style as unknown as Record<string, string>)[keys[index] as string] = value;
      });
    };
    let rate = animator.frameRate(size);
    const frames = scheduleFrames((_now, dt) => {
      const styles = animator.frame(context, size, dt, rate > 0 ? 1 / rate : 0);
      const css = glowCss(styles, colours.accent);
      write(outerRef.current, css.outer, written.outer, ["opacity", "transform"]);
      write(innerRef.current, css.inner, written.inner, ["opacity", "transform"]);
      write(ringRef.current, css.ring, written.ring, ["borderColor", "boxShadow", "transform"]);
      rate = animator.frameRate(size);
      return rate;
    });
    wake.current = () => {
      rate = animator.frameRate(size);
      frames.wake(rate);
    };
    return () => {
      frames.stop();
      wake.current = () => {};
    };
  }, [animator, near, size, colours]);

  const pointer = (event: PointerEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    animator.setPointer(((event.clientX - box.left) / box.width) * 2 - 1, ((event.clientY - box.top) / box.height) * 2 - 1, true);
    wake.current();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!onActivate || (event.key !== "Enter" && event.key !== " ")) return;
    event.preventDefault();
    onActivate();
  };
  const accentCss = rgba(colours.accent, 1);
  return (
    <div
      ref={rootRef}
      className="mv-orb"
      style={{ width: size, height: size, "--mv-orb-accent": accentCss } as CSSProperties}
      role={onActivate ? "button" : "img"}
      aria-label={t(`orb.${state}`)}
      tabIndex={onActivate ? 0 : undefined}
      data-state={state}
      onClick={onActivate ? () => onActivate() : undefined}
      onKeyDown={onActivate ? onKeyDown : undefined}
      onPointerMove={pointer}
      onPointerLeave={() => {
        animator.setPointer(0, 0, false);
        wake.current();
      }}
    >
      <span ref={outerRef} className="mv-orb__glow mv-orb__glow--outer" aria-hidden="true" />
      <span ref={innerRef} className="mv-orb__glow mv-orb__glow--inner" aria-hidden="true" />
      <span ref={ringRef} className="mv-orb__ring" aria-hidden="true" />
      <canvas ref={canvasRef} className="mv-orb__canvas" style={{ width: size, height: size }} aria-hidden="true" />
    </div>
  );
}
