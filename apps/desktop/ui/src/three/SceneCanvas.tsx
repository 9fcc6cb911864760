import { Canvas, useFrame, useThree, type CameraProps } from "@react-three/fiber";
import { useEffect, useRef, useState, type ReactNode } from "react";

// The 3D engine's canvas as every view of the front end uses it: device pixel ratio 1 to 2,
// frames only on demand, a lost context kept from its default handling and the scene built
// anew (geometry and materials) when the context returns. Only lazily loaded scene chunks
// import this file.

interface Props {
  awake: boolean;
  camera: CameraProps;
  onContextLost: () => void;
  onContextRestored: () => void;
  onPointerMissed?: (event: MouseEvent) => void;
  children: ReactNode;
}

const frameMs = 1000 / 60;

// While awake, every drawn frame asks for the next, at most 60 a second (a faster display
// waits out the rest); asleep, the last one stays.
function FrameRule({ awake }: { awake: boolean }) {
  const invalidate = useThree((state) => state.invalidate);
  const keepGoing = useRef(awake);
  keepGoing.current = awake;
  const last = useRef(0);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => invalidate(), [awake, invalidate]);
  useEffect(() => () => clearTimeout(timer.current), []);
  useFrame(() => {
    if (!keepGoing.current) return;
    const now = performance.now();
    const wait = frameMs - (now - last.current);
    last.current = now;
    clearTimeout(timer.current);
    if (wait > 2) timer.current = setTimeout(() => invalidate(), wait);
    else invalidate();
  });
  return null;
}

export function SceneCanvas({ awake, camera, onContextLost, onContextRestored, onPointerMissed, children }: Props) {
  const [generation, setGeneration] = useState(0);
  const handlers = useRef({ onContextLost, onContextRestored });
  handlers.current = { onContextLost, onContextRestored };
  return (
    <Canvas
      frameloop="demand"
      dpr={[1, 2]}
      gl={{ antialias: true, alpha: true }}
      camera={camera}
      onPointerMissed={onPointerMissed}
      onCreated={({ gl }) => {
        const canvas = gl.domElement;
        canvas.addEventListener("webglcontextlost", (event) => {
          event.preventDefault();
          // Taken out of the page, the canvas gave its context up on purpose.
          if (!canvas.isConnected) return;
          // A scene marks the canvas once it drew its content; that picture is gone now.
          delete canvas.dataset.drawn;
          handlers.current.onContextLost();
        });
        canvas.addEventListener("webglcontextrestored", () => {
          handlers.current.onContextRestored();
          setGeneration((value) => value + 1);
        });
      }}
    >
      <FrameRule awake={awake} />
      <group key={generation}>{children}</group>
    </Canvas>
  );
}
