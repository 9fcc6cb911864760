import { Suspense, useRef, type ReactNode } from "react";
import { PulsingPlaceholder } from "./PulsingPlaceholder";
import { useSceneDrawing, type SceneDrawing } from "./useSceneDrawing";

interface Props {
  className: string;
  size: number;
  fallback: ReactNode; // without WebGL, or once its context is lost for good
  children: (drawing: SceneDrawing) => ReactNode; // the lazy scene
}

// The box a lazy 3D scene stands in: a still placeholder while the box is away from the
// viewport (a scene costs its WebGL context only while it may be seen, and is made anew, drawn
// the same, when it comes back), then the pulsing placeholder while its chunk loads, the scene drawing as
// `useSceneDrawing` says, or the flat stand-in.
export function SceneBox({ className, size, fallback, children }: Props) {
  const box = useRef<HTMLDivElement>(null);
  const drawing = useSceneDrawing(box);
  const scene = drawing.held ? (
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
