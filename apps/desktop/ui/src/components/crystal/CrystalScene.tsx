import { ContactShadows, Edges, Environment, Float, Lightformer, MeshTransmissionMaterial } from "@react-three/drei";
import { Canvas, useFrame, useThree } from "@react-three/fiber";
import { memo, useEffect, useMemo, useRef, useState } from "react";
import { AdditiveBlending, BufferAttribute, BufferGeometry, Vector3, type Group, type Mesh, type Points } from "three";
import { ConvexGeometry } from "three/examples/jsm/geometries/ConvexGeometry.js";
import { DemandDriver, watchContext } from "../scenes/DemandDriver";
import type { Vec3 } from "../scenes/vectors";
import { crystalPoints, geometryStep, lerp, rawStonePoints, sceneFigures, type Point } from "./crystalGeometry";
import { cameraFraming, chipFlight, chipOffset, crystalNetwork, linkDot, orbitingShards, roughenStone, shardVisibility, stoneChips, walkerAt, type CrystalNetwork } from "./crystalParts";
import { markHeroShown } from "./heroShown";

// The 3D engine's part of the crystal hero, loaded on its own: the cut crystal, the raw stone it
// grows out of with its cracks and chips, the node network, the orbiting shards and the light.
// It draws only when asked (`animate`), at most 60 times a second, and holds a still frame
// otherwise; nothing shows before its shaders are compiled.

export interface CrystalSceneProps {
  progress: number;
  size: number;
  animate: boolean;
  pulse: number;
  reducedMotion: boolean;
  cycle: number;
  polish: number;
  working: number;
  onContextLost: () => void;
  onContextRestored: () => void;
  capture: string | null; // the key of the still picture being taken
  onCapture: (key: string, picture: string) => void;
}

type Looks = Pick<CrystalSceneProps, "progress" | "pulse" | "reducedMotion" | "cycle" | "polish" | "working">;

// A still picture is read once the shown scene has run this long: materials have settled.
const captureAfterSeconds = 0.35;
// The scene shows once its shaders are compiled, or after this long whatever they are doing.
const compileWaitMs = 6000;
const walkers = 4;
const stayStill = () => undefined;

// The canvas stays hidden until every shader of the scene is compiled, so that the first frame
// shown is the finished one.
function CompileGate({ onShown }: { onShown: (atSeconds: number) => void }) {
  const { gl, scene, camera, invalidate, clock } = useThree();
  useEffect(() => {
    let done = false;
    const canvas = gl.domElement;
    canvas.style.visibility = "hidden";
    const show = () => {
      if (done) return;
      done = true;
      canvas.style.visibility = "";
      markHeroShown();
      onShown(clock.getElapsedTime());
      invalidate();
    };
    const timer = setTimeout(show, compileWaitMs);
    gl.compileAsync(scene, camera).then(show, show);
    return () => {
      done = true;
      clearTimeout(timer);
    };
  }, [gl, scene, camera, invalidate, clock, onShown]);
  return null;
}

interface CaptureProps {
  subject: string;
  shownAt: number | null;
  onCapture: (key: string, picture: string) => void;
}

// In capture mode: the drawing buffer is kept, so the canvas can be read after the frame. Each
// new subject is read once it has been shown that long, in the same context: its shaders are
// compiled already, which in a software rasterizer is most of a picture's cost.
function Capture({ subject, shownAt, onCapture }: CaptureProps) {
  const taken = useRef<string | null>(null);
  const since = useRef<{ subject: string; at: number } | null>(null);
  useFrame((state) => {
    if (shownAt === null || taken.current === subject) return;
    const now = state.clock.getElapsedTime();
    if (since.current?.subject !== subject) since.current = { subject, at: Math.max(now, shownAt) };
    if (now - since.current.at <= captureAfterSeconds) return;
    taken.current = subject;
    onCapture(subject, state.gl.domElement.toDataURL("image/png"));
  });
  return null;
}

function hull(points: Point[]): ConvexGeometry {
  const geometry = new ConvexGeometry(points.map(([x, y, z]) => new Vector3(x, y, z)));
  geometry.computeBoundingBox();
  const centre = new Vector3();
  geometry.boundingBox!.getCenter(centre);
  geometry.translate(-centre.x, -centre.y, -centre.z);
  geometry.computeBoundingSphere();
  return geometry;
}

// The raw stone: its top at 0, centred across, its skin roughened and shaded.
function stoneGeometry(): BufferGeometry {
  const geometry = new ConvexGeometry(rawStonePoints().map(([x, y, z]) => new Vector3(x, y, z)));
  geometry.computeBoundingBox();
  const box = geometry.boundingBox!;
  geometry.translate(-(box.min.x + box.max.x) / 2, -box.max.y, -(box.min.z + box.max.z) / 2);
  const positions = geometry.getAttribute("position").array as Float32Array;
  geometry.setAttribute("color", new BufferAttribute(roughenStone(positions), 3));
  geometry.getAttribute("position").needsUpdate = true;
  geometry.computeVertexNormals();
  geometry.computeBoundingBox();
  return geometry;
}

function uniqueVertices(geometry: BufferGeometry): Vec3[] {
  const positions = geometry.getAttribute("position");
  const seen = new Map<string, Vec3>();
  for (let k = 0; k < positions.count; k += 1) {
    const v: Vec3 = [positions.getX(k), positions.getY(k), positions.getZ(k)];
    seen.set(v.map((c) => c.toFixed(4)).join(","), v);
  }
  return [...seen.values()];
}

const segments = (pairs: [Vec3, Vec3][]) => {
  const geometry = new BufferGeometry();
  geometry.setAttribute("position", new BufferAttribute(new Float32Array(pairs.flatMap(([a, b]) => [...a, ...b])), 3));
  return geometry;
};

const mixPoint = (a: Vec3, b: Vec3, t: number): Vec3 => [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t];

// The network's nodes breathe; dots travel its links and walkers hop between surface nodes.
function Network({ network, activity, reducedMotion }: { network: CrystalNetwork; activity: number; reducedMotion: boolean }) {
  const links = useMemo(() => segments(network.links), [network]);
  const nodes = useRef<Points>(null);
  const dots = useRef<Points>(null);
  const walkerPoints = useRef<Points>(null);
  const dotGeometry = useMemo(() => segments(network.links.map(() => [[0, 0, 0], [0, 0, 0]])), [network]);
  const walkerGeometry = useMemo(() => segments(Array.from({ length: walkers / 2 }, () => [[0, 0, 0], [0, 0, 0]])), []);
  const nodeGeometry = useMemo(() => {
    const geometry = new BufferGeometry();
    geometry.setAttribute("position", new BufferAttribute(new Float32Array(network.nodes.flatMap((node) => node.at)), 3));
    return geometry;
  }, [network]);
  useEffect(() => () => [links, dotGeometry, walkerGeometry, nodeGeometry].forEach((g) => g.dispose()), [links, dotGeometry, walkerGeometry, nodeGeometry]);
  useFrame((state) => {
    const t = state.clock.getElapsedTime();
    const breath = reducedMotion ? 1 : 0.75 + 0.25 * Math.sin((t * 2 * Math.PI) / network.nodes[0].period);
    if (nodes.current) (nodes.current.material as { opacity: number }).opacity = Math.min(1, 0.45 + 0.5 * activity) * breath;
    const dotPositions = dots.current?.geometry.getAttribute("position");
    if (dotPositions && !reducedMotion) {
      network.links.forEach(([from, to], k) => dotPositions.setXYZ(k * 2, ...mixPoint(from, to, linkDot(t + k * 0.37, 2.4 + 0.3 * (k % 5)).along)));
      dotPositions.needsUpdate = true;
    }
    const walkerPositions = walkerPoints.current?.geometry.getAttribute("position");
    if (walkerPositions && !reducedMotion) {
      for (let w = 0; w < walkers; w += 1) {
        const hop = walkerAt(w, t, network.surfaceCount);
        walkerPositions.setXYZ(w, ...mixPoint(network.nodes[hop.from].at, network.nodes[hop.to].at, hop.along));
      }
      walkerPositions.needsUpdate = true;
    }
  });
  return (
    <>
      <lineSegments geometry={links}>
        <lineBasicMaterial color="#FF33FF" transparent opacity={0.12 + 0.3 * activity} blending={AdditiveBlending} depthWrite={false} />
      </lineSegments>
      <points ref={nodes} geometry={nodeGeometry}>
        <pointsMaterial size={0.07} color="#FF9BF5" transparent opacity={0.8} blending={AdditiveBlending} depthWrite={false} />
      </points>
      {!reducedMotion && (
        <>
          <points ref={dots} geometry={dotGeometry}>
            <pointsMaterial size={0.045} color="#ffd6fb" transparent opacity={0.3 + 0.6 * activity} blending={AdditiveBlending} depthWrite={false} />
          </points>
          <points ref={walkerPoints} geometry={walkerGeometry}>
            <pointsMaterial size={0.06} color="#ffffff" transparent opacity={0.35 + 0.6 * activity} blending={AdditiveBlending} depthWrite={false} />
          </points>
        </>
      )}
    </>
  );
}

// 14 small stones orbiting the crystal, slower and fewer as it is cut.
function Shards({ stone, radius, progress, reducedMotion }: { stone: BufferGeometry; radius: number; progress: number; reducedMotion: boolean }) {
  const shards = useMemo(orbitingShards, []);
  const refs = useRef<(Mesh | null)[]>([]);
  useFrame((state) => {
    const t = reducedMotion ? 0 : state.clock.getElapsedTime();
    shards.forEach((shard, k) => {
      const mesh = refs.current[k];
      if (!mesh) return;
      const angle = shard.start + t * shard.speed * (1 - 0.55 * progress);
      const r = radius * shard.orbitFactor;
      mesh.position.set(Math.cos(angle) * r, Math.sin(angle * 0.7) * shard.tilt * r, Math.sin(angle) * r);
      mesh.rotation.set(t * 0.3 + k, t * 0.2, 0);
    });
  });
  return (
    <>
      {shards.map((shard, k) => {
        const visible = shardVisibility(shard, progress);
        if (visible <= 0.01) return null;
        return (
          <mesh key={k} ref={(mesh) => void (refs.current[k] = mesh)} geometry={stone} scale={shard.size * shard.scale * visible}>
            <meshStandardMaterial vertexColors roughness={0.8} flatShading transparent opacity={visible} />
          </mesh>
        );
      })}
    </>
  );
}

// The stone with its glowing cracks and the chips that fly off as the crystal breaks out.
function Stone({ stone, progress, y, scale }: { stone: BufferGeometry; progress: number; y: number; scale: number }) {
  const chips = useMemo(stoneChips, []);
  const cracks = useMemo(() => {
    const pairs: [Vec3, Vec3][] = [];
    const bottom = stone.boundingBox!.min.y;
    chips.forEach((chip) => {
      const along = (k: number): Vec3 => {
        const h = (k / 4) * bottom * 0.8 - 0.05;
        const a = chip.angle + 0.35 + Math.sin(k * 1.7) * 0.12;
        const r = 0.5 - Math.abs(h + 0.5) * 0.22;
        return [Math.cos(a) * r, h, Math.sin(a) * r];
      };
      for (let k = 0; k < 4; k += 1) pairs.push([along(k), along(k + 1)]);
    });
    return segments(pairs);
  }, [stone, chips]);
  useEffect(() => () => cracks.dispose(), [cracks]);
  return (
    <group position={[0, y, 0]} scale={scale}>
      <mesh geometry={stone}>
        <meshStandardMaterial vertexColors roughness={0.85} flatShading />
      </mesh>
      <lineSegments geometry={cracks}>
        <lineBasicMaterial color="#FF6CF5" transparent opacity={0.55 + 0.45 * Math.min(1, progress * 5)} blending={AdditiveBlending} />
      </lineSegments>
      {chips.map((chip, k) => {
        const flight = chipFlight(chip, progress);
        if (flight >= 1) return null;
        const [ox, oy, oz] = chipOffset(chip, flight);
        return (
          <mesh
            key={k}
            geometry={stone}
            scale={0.16}
            position={[Math.cos(chip.angle) * 0.42 + ox, chip.height + oy, Math.sin(chip.angle) * 0.42 + oz]}
            rotation={chip.spin.map((s) => s * flight) as Vec3}
          >
            <meshStandardMaterial vertexColors roughness={0.85} flatShading transparent opacity={1 - flight} />
          </mesh>
        );
      })}
    </group>
  );
}

function Crystal({ progress, pulse, reducedMotion, cycle, polish, working }: Looks) {
  const step = geometryStep(progress);
  const crystal = useMemo(() => hull(crystalPoints(step)), [step]);
  const stone = useMemo(stoneGeometry, []);
  useEffect(() => () => crystal.dispose(), [crystal]);
  useEffect(() => () => stone.dispose(), [stone]);
  const group = useRef<Group>(null);
  const figures = sceneFigures(progress);
  const p = progress;
  const scale = figures.crystalScale;
  const radius = (crystal.boundingSphere?.radius ?? 1.5) * scale;
  const network = useMemo(() => crystalNetwork(uniqueVertices(crystal), crystal.boundingSphere?.radius ?? 1.5), [crystal]);
  const activity = Math.min(1, 0.25 + 0.35 * p + 0.4 * (0.35 + 0.65 * working) + 0.5 * pulse);
  const inner = figures.inner;
  useFrame((state) => {
    if (!group.current || reducedMotion) return;
    const t = state.clock.getElapsedTime();
    group.current.rotation.y = 0.55 + 0.045 * t + state.pointer.x * 0.12;
    group.current.rotation.x = -state.pointer.y * 0.08;
  });
  const stoneBox = stone.boundingBox!;
  const framing = cameraFraming(
    radius,
    ((crystal.boundingBox!.max.y - crystal.boundingBox!.min.y) / 2) * scale,
    figures.stoneVisible ? { top: figures.stoneY, bottom: figures.stoneY + stoneBox.min.y * figures.stoneScale } : null,
  );
  const camera = useThree((state) => state.camera);
  useEffect(() => {
    camera.position.set(0, 0, framing.distance);
    camera.lookAt(0, 0, 0);
  }, [camera, framing.distance]);
  const envIntensity = lerp(0.9, 2.8, p) + 1.4 * pulse;
  return (
    <group position={[0, framing.shift, 0]}>
      <Float speed={reducedMotion ? 0 : 1} floatIntensity={reducedMotion ? 0 : 0.06} rotationIntensity={reducedMotion ? 0 : 0.06}>
        <group ref={group}>
          <mesh geometry={crystal} scale={scale}>
            <MeshTransmissionMaterial
              samples={16}
              resolution={512}
              backside
              backsideThickness={lerp(0.2, 0.55, p)}
              backsideEnvMapIntensity={0.6 * envIntensity}
              thickness={lerp(0.75, 1.8, p)}
              roughness={lerp(0.58, 0.04, p) + 0.2 * cycle * (1 - polish)}
              transmission={lerp(0.16, 0.95, p)}
              ior={lerp(1.45, 2.1, p)}
              chromaticAberration={lerp(0.015, 0.075, p)}
              anisotropicBlur={lerp(0.32, 0.04, p)}
              attenuationColor="#7A1FCF"
              attenuationDistance={lerp(0.4, 1.35, p)}
              envMapIntensity={envIntensity}
              clearcoat={1}
              clearcoatRoughness={lerp(0.18, 0.03, p) + 0.1 * cycle * (1 - polish)}
              reflectivity={lerp(0.4, 0.72, p)}
              color="#e6d6ff"
              distortion={0.05}
              distortionScale={0.18}
              temporalDistortion={reducedMotion ? 0 : 0.03}
            />
            <Edges threshold={12} color="#FF33FF" transparent opacity={lerp(0.16, 0.62, p) * (0.72 + 0.28 * polish)} />
          </mesh>
          <mesh geometry={crystal} scale={scale * (0.42 + 0.08 * inner)}>
            <meshBasicMaterial color="#d9aaff" transparent opacity={(0.26 + 0.46 * inner) * 0.35} blending={AdditiveBlending} depthWrite={false} />
          </mesh>
          <mesh geometry={crystal} scale={scale * 0.66}>
            <meshBasicMaterial visible={false} />
            <Edges threshold={18} color="#D9AAFF" transparent opacity={0.18 + 0.3 * inner} />
          </mesh>
          <group scale={scale}>
            <Network network={network} activity={activity} reducedMotion={reducedMotion} />
          </group>
          <pointLight position={[0.25, 0.3, 0]} intensity={1.2 * inner} color="#FF33FF" distance={3} />
          <pointLight position={[-0.25, -0.1, 0.2]} intensity={1 * inner} color="#33CFFF" distance={3} />
          <pointLight position={[0, -0.3, -0.25]} intensity={1 * inner} color="#8A33FF" distance={3} />
          <pointLight intensity={Math.max(0.15, p) * 0.5} color="#ffffff" />
          {pulse > 0.01 && <pointLight intensity={3.5 * pulse} color="#ffd6fb" />}
        </group>
        <Shards stone={stone} radius={radius} progress={p} reducedMotion={reducedMotion} />
        {figures.stoneVisible && <Stone stone={stone} progress={p} y={figures.stoneY} scale={figures.stoneScale} />}
      </Float>
      <ambientLight intensity={0.35} color="#d9c6ff" />
      <directionalLight position={[2, 3, 4]} intensity={1.2} color="#ffffff" />
      {/* Drawn once, so drawn anew for a crystal of another level. */}
      <ContactShadows key={p} position={[0, -1.7, 0]} opacity={0.4} color="#3a0a5c" blur={2.4} frames={1} />
    </group>
  );
}

function CrystalScene(props: CrystalSceneProps) {
  const { size, animate, onContextLost, onContextRestored, capture } = props;
  const [shownAt, setShownAt] = useState<number | null>(null);
  return (
    <Canvas
      style={{ width: size, height: size }}
      frameloop="demand"
      dpr={capture !== null ? 1 : [1, 2]}
      gl={{ antialias: true, alpha: true, preserveDrawingBuffer: capture !== null }}
      camera={{ fov: 32, position: [0, 0, 8] }}
      onCreated={watchContext(onContextLost, onContextRestored)}
    >
      <CompileGate onShown={setShownAt} />
      {/* A crystal that cannot keep moving stands still for good; a still picture being taken
          needs its frames however slow they come. */}
      <DemandDriver animate={animate} onCannotKeepUp={capture !== null ? undefined : stayStill} />
      {capture !== null && <Capture subject={capture} shownAt={shownAt} onCapture={props.onCapture} />}
      <Crystal progress={props.progress} pulse={props.pulse} reducedMotion={props.reducedMotion} cycle={props.cycle} polish={props.polish} working={props.working} />
      <Environment resolution={256} frames={1}>
        <Lightformer form="circle" intensity={2} color="#b48cff" position={[0, 5, 0]} scale={3} />
        <Lightformer form="circle" intensity={1.5} color="#8a5cff" position={[0, -5, 0]} scale={3} />
        <Lightformer form="circle" intensity={1.2} color="#9b6bff" position={[5, 0, 0]} scale={2} />
        <Lightformer form="circle" intensity={1.2} color="#9b6bff" position={[-5, 0, 0]} scale={2} />
        <Lightformer form="rect" intensity={3} color="#ffffff" position={[4, 3, 2]} scale={[3, 1, 1]} />
        <Lightformer form="rect" intensity={3} color="#ffffff" position={[-4, 3, 2]} scale={[3, 1, 1]} />
        <Lightformer form="rect" intensity={2} color="#ff33ff" position={[0, 0, -5]} scale={[6, 2, 1]} />
        <Lightformer form="rect" intensity={1.6} color="#aa33ff" position={[3, -1, -4]} scale={[3, 2, 1]} />
        <Lightformer form="rect" intensity={1.4} color="#8a5cff" position={[0, -4, 2]} scale={[5, 1, 1]} />
        <Lightformer form="rect" intensity={1} color="#33cfff" position={[2, -2, 3]} scale={[1, 0.5, 1]} />
        <Lightformer form="ring" intensity={1.5} color="#d9aaff" position={[0, 0, -4]} scale={2} />
      </Environment>
    </Canvas>
  );
}

// A page that renders again with the same props (its clock, a reload) draws no frame.
export default memo(CrystalScene);
