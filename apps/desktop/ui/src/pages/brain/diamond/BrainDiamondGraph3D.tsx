import { lazy, Suspense, useRef, type ReactNode } from "react";
import { classNames } from "../../../components/classNames";
import { ScenePlaceholder } from "../../../three/ScenePlaceholder";
import { useSceneFrame } from "../../../three/useSceneFrame";
import type { DiamondSceneProps } from "./diamondSceneProps";

// The 3D engine comes with the scene's own chunk, never with the brain page.
const DiamondScene = lazy(() => import("./DiamondScene"));

interface Props extends Omit<DiamondSceneProps, "labels" | "zoom" | "reducedMotion" | "selectedId" | "highlight"> {
  height?: number;
  selectedId?: string | null;
  highlight?: ReadonlySet<string> | null;
  className?: string;
  labels?: boolean;
  zoom?: boolean;
  backdrop?: boolean;
  // Stands in the view's place without WebGL, or when the context is lost for good.
  fallback: ReactNode;
}

// The knowledge graph as glowing points that settle into a diamond as the knowledge grows.
// It draws by the frame rule of every 3D view: nothing while hidden, covered, out of view or
// idle, and holds no WebGL context away from the viewport.
export function BrainDiamondGraph3D({
  height = 560,
  selectedId = null,
  highlight = null,
  className,
  labels = true,
  zoom = true,
  backdrop = true,
  fallback,
  ...rest
}: Props) {
  const box = useRef<HTMLDivElement>(null);
  const frame = useSceneFrame(box);
  return (
    <div ref={box} className={classNames("mv-diamond3d", backdrop && "mv-diamond3d--backdrop", className)} style={{ height }}>
      {frame.flat ? (
        fallback
      ) : !frame.held ? (
        <ScenePlaceholder height={height} />
      ) : (
        <Suspense fallback={<ScenePlaceholder height={height} />}>
          <DiamondScene
            {...rest}
            selectedId={selectedId}
            highlight={highlight}
            labels={labels}
            zoom={zoom}
            reducedMotion={frame.reducedMotion}
            awake={frame.awake}
            onContextLost={frame.contextLost}
            onContextRestored={frame.contextRestored}
          />
        </Suspense>
      )}
    </div>
  );
}
