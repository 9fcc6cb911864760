import { ContactShadows, Edges, Environment, Float, Lightformer, MeshTransmissionMaterial } from "@react-three/drei";
import { Canvas, useFrame, useThree } from "@react-three/fiber";
import { useEffect, useMemo, useRef } from "react";
import { Vector3, type BufferGeometry, type Group } from "three";
import { ConvexGeometry } from "three/examples/jsm/geometries/ConvexGeometry.js";
import { DemandDriver, watchContext } from "../scenes/DemandDriver";
import { crystalPoints, geometryStep, lerp, rawStonePoints, sceneFigures, type Point } from "./crystalGeometry";

// The 3D engine's part of the crystal hero, loaded on its own: the cut crystal and the raw stone
// it grows out of. It draws only when asked (`animate`), at most 60 times a second, and holds a
// still frame otherwise.

export interface CrystalSceneProps {
  progress: number;
  size: number;
  animate: boolean;
  pulse: number;
  reducedMotion: boolean;
  polish: number;
  working: number;
  onContextLost: () => void;
  onContextRestored: () => void;
  onCannotKeepUp: () => void;
  capture: boolean;
  onCapture: (picture: string) => void;
}

// A still picture is read once the scene has run this long: materials and shadows have settled.
const captureAfterSeconds = 0.35;

// In capture mode: the drawing buffer is kept, so the canvas can be read after the frame.
function Capture({ onCapture }: { onCapture: (picture: string) => void }) {
  const taken = useRef(false);
  useFrame((state) => {
    if (taken.current || state.clock.getElapsedTime() <= captureAfterSeconds) return;
    taken.current = true;
    onCapture(state.gl.domElement.toDataURL("image/png"));
  });
  return null;
}

function hull(points: Point[]): BufferGeometry {
  const geometry = new ConvexGeometry(points.map(([x, y, z]) => new Vector3(x, y, z)));
  geometry.computeBoundingBox();
  const centre = new Vector3();
  geometry.boundingBox!.getCenter(centre);
  geometry.translate(-centre.x, -centre.y, -centre.z);
  geometry.computeBoundingSphere();
  return geometry;
}

function Crystal({ progress, pulse, reducedMotion, polish }: Pick<CrystalSceneProps, "progress" | "pulse" | "reducedMotion" | "polish">) {
  const step = geometryStep(progress);
  const crystal = useMemo(() => hull(crystalPoints(step)), [step]);
  const stone = useMemo(() => hull(rawStonePoints()), []);
  const group = useRef<Group>(null);
  const figures = sceneFigures(progress);
  const p = progress;
  useFrame((state) => {
    if (!group.current || reducedMotion) return;
    const t = state.clock.getElapsedTime();
    group.current.rotation.y = 0.55 + 0.045 * t + state.pointer.x * 0.12;
    group.current.rotation.x = -state.pointer.y * 0.08;
  });
  const radius = (crystal.boundingSphere?.radius ?? 1.5) * figures.crystalScale;
  const camera = useThree((state) => state.camera);
  useEffect(() => {
    const distance = (Math.max(radius * 1.24, 1) * 1.28 + 0.16) / Math.tan((16 * Math.PI) / 180);
    camera.position.set(0, 0, distance);
    camera.lookAt(0, 0, 0);
  }, [camera, radius]);
  return (
    <Float speed={reducedMotion ? 0 : 1} floatIntensity={reducedMotion ? 0 : 0.06} rotationIntensity={reducedMotion ? 0 : 0.06}>
      <group ref={group}>
        <mesh geometry={crystal} scale={figures.crystalScale}>
          <MeshTransmissionMaterial
            samples={16}
            resolution={512}
            backside
            thickness={lerp(0.75, 1.8, p)}
            backsideThickness={lerp(0.2, 0.55, p)}
            roughness={lerp(0.58, 0.04, p)}
            transmission={lerp(0.16, 0.95, p)}
            ior={lerp(1.45, 2.1, p)}
            chromaticAberration={lerp(0.015, 0.075, p)}
            anisotropicBlur={lerp(0.32, 0.04, p)}
            attenuationColor="#7A1FCF"
            attenuationDistance={lerp(0.4, 1.35, p)}
            envMapIntensity={lerp(0.9, 2.8, p) + 1.4 * pulse}
            clearcoat={1}
            clearcoatRoughness={lerp(0.18, 0.03, p)}
            reflectivity={lerp(0.4, 0.72, p)}
            color="#e6d6ff"
            distortion={0.05}
            distortionScale={0.18}
            temporalDistortion={reducedMotion ? 0 : 0.03}
          />
          <Edges threshold={12} color="#FF33FF" transparent opacity={lerp(0.16, 0.62, p) * (0.72 + 0.28 * polish)} />
        </mesh>
        <mesh geometry={crystal} scale={figures.crystalScale * (0.42 + 0.08 * figures.inner)}>
          <meshBasicMaterial color="#FF33FF" transparent opacity={0.26 + 0.46 * figures.inner} wireframe />
        </mesh>
        {figures.stoneVisible && (
          <mesh geometry={stone} position={[0, figures.stoneY, 0]} scale={figures.stoneScale}>
            <meshStandardMaterial color="#c9c2d6" roughness={0.85} flatShading />
          </mesh>
        )}
        <pointLight intensity={Math.max(0.15, p) * 0.5} color="#ffffff" />
        <ambientLight intensity={0.35} color="#d9c6ff" />
        <directionalLight position={[2, 3, 4]} intensity={1.2} color="#ffffff" />
        {pulse > 0.01 && <pointLight intensity={3.5 * pulse} color="#ffd6fb" />}
      </group>
    </Float>
  );
}

export default function CrystalScene(props: CrystalSceneProps) {
  const { size, animate, onContextLost, onContextRestored, onCannotKeepUp, capture } = props;
  return (
    <Canvas
      style={{ width: size, height: size }}
      frameloop="demand"
      dpr={capture ? 1 : [1, 2]}
      gl={{ antialias: true, alpha: true, preserveDrawingBuffer: capture }}
      camera={{ fov: 32, position: [0, 0, 8] }}
      onCreated={watchContext(onContextLost, onContextRestored)}
    >
      <DemandDriver animate={animate} onCannotKeepUp={onCannotKeepUp} />
      {capture && <Capture onCapture={props.onCapture} />}
      <Crystal progress={props.progress} pulse={props.pulse} reducedMotion={props.reducedMotion} polish={props.polish} />
      <Environment resolution={256} frames={1}>
        <Lightformer form="circle" intensity={2} color="#b48cff" position={[0, 5, 0]} scale={3} />
        <Lightformer form="circle" intensity={1.5} color="#8a5cff" position={[0, -5, 0]} scale={3} />
        <Lightformer form="rect" intensity={3} color="#ffffff" position={[4, 3, 2]} scale={[3, 1, 1]} />
        <Lightformer form="rect" intensity={3} color="#ffffff" position={[-4, 3, 2]} scale={[3, 1, 1]} />
        <Lightformer form="rect" intensity={2} color="#ff33ff" position={[0, 0, -5]} scale={[6, 2, 1]} />
        <Lightformer form="rect" intensity={1} color="#33cfff" position={[2, -2, 3]} scale={[1, 0.5, 1]} />
        <Lightformer form="ring" intensity={1.5} color="#d9aaff" position={[0, 0, -4]} scale={2} />
      </Environment>
      <ContactShadows position={[0, -1.7, 0]} opacity={0.4} color="#3a0a5c" blur={2.4} frames={1} />
    </Canvas>
  );
}
