import { lazy, Suspense, useCallback, useEffect, useRef, useState } from "react";
import { DiamondGlyph } from "../DiamondGlyph";
import { crystalCut, type GrowthProgress } from "../growthLevels";
import { prefersReducedMotion } from "../reducedMotion";
import { useInViewport } from "../useInViewport";
import { useActiveWhile, useUserActivity } from "../useUserActivity";
import { LevelReadout } from "./LevelReadout";
import { lostContextGraceMs, webglSupport } from "./webgl";
import "./crystal.css";

// The 3D engine comes with the scene's own chunk, never with the page that shows the hero.
const CrystalScene = lazy(() => import("./CrystalScene"));

const noop = () => undefined;

export function PulsingPlaceholder({ size }: { size: number }) {
  return <div className="mv-hero-placeholder" style={{ width: size, height: size }} aria-hidden="true" />;
}

interface Props {
  progress: GrowthProgress;
  size?: number;
  showLabel?: boolean;
  pulse?: number;
  busy?: boolean; // a voice turn under way: the crystal moves with it
  // The view draws in software or cannot keep the crystal moving: nothing around it should move.
  onCannotKeepUp?: () => void;
  // Drawn off screen for a still picture: it draws whatever the view, and answers the picture
  // once (an empty one when the context is lost).
  capture?: boolean;
  onCapture?: (picture: string) => void;
}

// The growing crystal: drawn while the user is active and for ten seconds after, then held as a
// still frame; nothing at all while hidden or out of view, and only a still frame where WebGL is
// drawn in software. Without WebGL, or when the context is lost for good, a large glyph stands
// in, without a retry.
export function CrystalHero({ progress, size = 320, showLabel = true, pulse = 0, busy = false, onCannotKeepUp, capture = false, onCapture }: Props) {
  const box = useRef<HTMLDivElement>(null);
  const visible = useInViewport(box);
  const userActive = useUserActivity();
  const active = useActiveWhile(busy || pulse > 0);
  const [flat, setFlat] = useState(() => !webglSupport().available);
  const lostTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(lostTimer.current), []);
  const reducedMotion = prefersReducedMotion();
  // A software rasterizer draws one still frame: moving, it would take the whole processor.
  const software = webglSupport().software;
  const animate = capture || (visible && !reducedMotion && !software && (userActive || active));
  const slow = useRef(onCannotKeepUp);
  slow.current = onCannotKeepUp;
  const cannotKeepUp = useCallback(() => slow.current?.(), []);
  useEffect(() => {
    if (software && !capture) cannotKeepUp();
  }, [software, capture, cannotKeepUp]);
  const answer = useRef(onCapture);
  answer.current = onCapture;
  const captured = useCallback((picture: string) => answer.current?.(picture), []);
  const cut = crystalCut(progress);

  return (
    <div className="mv-crystal-hero" ref={box}>
      {flat ? (
        <div className="mv-crystal-hero__flat" style={{ width: size, height: size }}>
          <DiamondGlyph overallProgress={progress.overallProgress} size={Math.round(size * 0.8)} />
        </div>
      ) : (
        <Suspense fallback={<PulsingPlaceholder size={size} />}>
          <CrystalScene
            progress={progress.overallProgress}
            size={size}
            animate={animate}
            pulse={pulse}
            reducedMotion={reducedMotion}
            polish={cut.polish}
            capture={capture}
            onCapture={captured}
            onContextLost={() => {
              if (capture) captured("");
              clearTimeout(lostTimer.current);
              lostTimer.current = setTimeout(() => setFlat(true), lostContextGraceMs);
            }}
            onContextRestored={() => clearTimeout(lostTimer.current)}
            onCannotKeepUp={capture ? noop : cannotKeepUp}
          />
        </Suspense>
      )}
      {showLabel && <LevelReadout progress={progress} />}
    </div>
  );
}
