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

// While awake, every drawn frame asks for the next; asleep, the last one stays.
function FrameRule({ awake }: { awake: boolean }) {
  const invalidate = useThree((state) => state.invalidate);
  const keepGoing = useRef(awake);
  keepGoing.current = awake;
  useEffect(() => invalidate(), [awake, invalidate]);
  useFrame((state) => {
    if (keepGoing.current) state.invalidate();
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
