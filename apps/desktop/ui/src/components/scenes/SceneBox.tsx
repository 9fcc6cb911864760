import { Suspense, useRef, type ReactNode } from "react";
import { PulsingPlaceholder } from "./PulsingPlaceholder";
import { useSceneDrawing, type SceneDrawing } from "./useSceneDrawing";

interface Props {
  className: string;
  size: number;
  fallback: ReactNode; // without WebGL, or once its context is lost for good
  children: (drawing: SceneDrawing) => ReactNode; // the lazy scene
}

// The box a lazy 3D scene stands in: the pulsing placeholder while its chunk loads, the scene
// drawing as `useSceneDrawing` says, or the flat stand-in.
export function SceneBox({ className, size, fallback, children }: Props) {
  const box = useRef<HTMLDivElement>(null);
  const drawing = useSceneDrawing(box);
  return (
    <div className={className} ref={box} style={{ width: size, height: size }}>
      {drawing.flat ? fallback : <Suspense fallback={<PulsingPlaceholder size={size} />}>{children(drawing)}</Suspense>}
    </div>
  );
}
