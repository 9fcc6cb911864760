import { lazy, Suspense, useCallback, useRef } from "react";
import { DiamondGlyph } from "../DiamondGlyph";
import firstLevelStill from "../../assets/crystal-first-level.png";
import { crystalCut, growthProgress, type GrowthProgress } from "../growthLevels";
import { PulsingPlaceholder } from "../scenes/PulsingPlaceholder";
import { useSceneDrawing } from "../scenes/useSceneDrawing";
import { snapshotKey } from "./diamondSnapshots";
import { markHeroShown } from "./heroShown";
import { LevelReadout } from "./LevelReadout";
import "./crystal.css";

// The 3D engine comes with the scene's own chunk, never with the page that shows the hero.
const CrystalScene = lazy(() => import("./CrystalScene"));

// The scene's first frame, drawn once by the scene itself, for the level a new profile shows: in a
// software rasterizer the scene draws that one frame and no other, at a cost of several
// processor-seconds of shader preparation and a hundred megabytes kept, so the picture stands in
// for it there.
const stills = new Map([[snapshotKey(growthProgress(0)), firstLevelStill]]);

interface Props {
  progress: GrowthProgress;
  size?: number;
  showLabel?: boolean;
  pulse?: number;
  busy?: boolean; // a voice turn under way: the crystal moves with it
  // Drawn off screen for still pictures: the key of the one being taken. It draws whatever the
  // view and answers each key's picture once (an empty one when the context is lost); a new key
  // is drawn in the same context.
  capture?: string;
  onCapture?: (key: string, picture: string) => void;
}

// The growing crystal: drawn while the user is active and for a second after, then held as a
// still frame; nothing at all while hidden, covered or out of view, and only a still frame where
// WebGL is drawn in software, where a level with a still picture shows that picture instead.
// Away from the viewport it holds no WebGL context; a still picture being taken holds one
// wherever it is. Without WebGL, or when the context is lost for good, a large glyph stands in,
// without a retry.
export function CrystalHero({ progress, size = 320, showLabel = true, pulse = 0, busy = false, capture, onCapture }: Props) {
  const box = useRef<HTMLDivElement>(null);
  const drawing = useSceneDrawing(box, busy || pulse > 0);
  const capturing = capture !== undefined;
  const answer = useRef(onCapture);
  answer.current = onCapture;
  const captured = useCallback((key: string, picture: string) => answer.current?.(key, picture), []);
  const { onContextLost } = drawing;
  const contextLost = useCallback(() => {
    if (capture !== undefined) captured(capture, "");
    onContextLost();
  }, [capture, captured, onContextLost]);
  const cut = crystalCut(progress);
  // In software the scene draws one still frame whatever it is told, so neither input nor a voice
  // turn nor a pulse would move it.
  const still = drawing.software && !capturing ? stills.get(snapshotKey(progress)) : undefined;

  return (
    <div className="mv-crystal-hero" ref={box}>
      {drawing.flat ? (
        <div className="mv-crystal-hero__flat" style={{ width: size, height: size }}>
          <DiamondGlyph overallProgress={progress.overallProgress} size={Math.round(size * 0.8)} />
        </div>
      ) : still ? (
        <img className="mv-crystal-hero__still" src={still} width={size} height={size} alt="" draggable={false} onLoad={markHeroShown} />
      ) : !capturing && !drawing.held ? (
        <PulsingPlaceholder size={size} still />
      ) : (
        <Suspense fallback={<PulsingPlaceholder size={size} />}>
          <CrystalScene
            progress={progress.overallProgress}
            size={size}
            animate={capturing || drawing.animate}
            pulse={pulse}
            reducedMotion={drawing.reducedMotion}
            cycle={cut.cycle}
            polish={cut.polish}
            working={cut.working}
            capture={capture ?? null}
            onCapture={captured}
            onContextLost={contextLost}
            onContextRestored={drawing.onContextRestored}
          />
        </Suspense>
      )}
      {showLabel && <LevelReadout progress={progress} />}
    </div>
  );
}
