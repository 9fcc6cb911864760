import { Suspense, useRef, type ReactNode } from "react";
import { useHasComeNear } from "../useInViewport";
import { PulsingPlaceholder } from "./PulsingPlaceholder";
import { useSceneDrawing, type SceneDrawing } from "./useSceneDrawing";

interface Props {
  className: string;
  size: number;
  fallback: ReactNode; // without WebGL, or once its context is lost for good
  children: (drawing: SceneDrawing) => ReactNode; // the lazy scene
}

// The box a lazy 3D scene stands in: a still placeholder until the box first comes near the
// viewport (a scene below the fold costs its WebGL context only once it may be seen, and keeps
// it), then the pulsing placeholder while its chunk loads, the scene drawing as
// `useSceneDrawing` says, or the flat stand-in.
export function SceneBox({ className, size, fallback, children }: Props) {
  const box = useRef<HTMLDivElement>(null);
  const drawing = useSceneDrawing(box);
  const cameNear = useHasComeNear(box);
  const scene = cameNear ? (
    <Suspense fallback={<PulsingPlaceholder size={size} />}>{children(drawing)}</Suspense>
  ) : (
    <PulsingPlaceholder size={size} still />
  );
  return (
    <div className={className} ref={box} style={{ width: size, height: size }}>
      {drawing.flat ? fallback : scene}
    </div>
  );
}
