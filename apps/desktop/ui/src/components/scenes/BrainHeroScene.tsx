import { OrbitControls } from "@react-three/drei";
import { Canvas, useFrame, useThree } from "@react-three/fiber";
import { memo, useEffect, useMemo, useRef } from "react";
import { AdditiveBlending, BackSide, BufferAttribute, BufferGeometry, Color, type Group, type Points } from "three";
import { brainModel, type BrainModel, type BrainQuality, type SurfaceGrid } from "./brainGeometry";
import { DemandDriver, watchContext } from "./DemandDriver";
import type { SceneDrawing } from "./useSceneDrawing";
import type { Vec3 } from "./vectors";

// The 3D engine's part of the brain hero, loaded on its own: the folded surface, the
// cerebellum, circuit paths, contours, node clusters, pulses, a glowing centre and a rim glow.

export interface BrainLayers {
  surface: boolean;
  lighting: boolean;
  circuitPaths: boolean;
  gyriContours: boolean;
  grayscale: boolean;
}

export interface BrainSceneProps {
  size: number;
  quality: BrainQuality;
  seed: number;
  interactive: boolean;
  layers: BrainLayers;
  drawing: SceneDrawing;
}

const pathColours = ["#FF6BEF", "#8A3BEE", "#5B2ECC"];
const target: Vec3 = [0, 0, -0.05];
const halfFov = (16 * Math.PI) / 180;
const resumeRotationMs = 3000;
const noop = () => undefined;

const gray = (colour: Color) => {
  const l = colour.r * 0.3 + colour.g * 0.59 + colour.b * 0.11;
  return colour.setRGB(l, l, l);
};

function surfaceGeometry(grid: SurfaceGrid, grayscale: boolean): BufferGeometry {
  const geometry = new BufferGeometry();
  geometry.setAttribute("position", new BufferAttribute(grid.positions, 3));
  geometry.setIndex(new BufferAttribute(grid.indices, 1));
  geometry.computeVertexNormals();
  const colours = new Float32Array(grid.folds.length * 3);
  const ridge = new Color("#FF6BEF");
  const base = new Color("#3a1670");
  const groove = new Color("#12061f");
  const colour = new Color();
  grid.folds.forEach((fold, k) => {
    colour.copy(base).lerp(fold > 0 ? ridge : groove, Math.abs(fold) * (fold > 0 ? 0.55 : 0.8));
    if (grayscale) gray(colour);
    colours.set([colour.r, colour.g, colour.b], k * 3);
  });
  geometry.setAttribute("color", new BufferAttribute(colours, 3));
  return geometry;
}

// Lines as segment pairs in one geometry: hundreds of paths in one draw.
function segmentGeometry(lines: Vec3[][]): BufferGeometry {
  const pairs: number[] = [];
  for (const line of lines) {
    for (let k = 1; k < line.length; k += 1) pairs.push(...line[k - 1], ...line[k]);
  }
  const geometry = new BufferGeometry();
  geometry.setAttribute("position", new BufferAttribute(new Float32Array(pairs), 3));
  return geometry;
}

function pointGeometry(points: Vec3[], brightness?: number[]): BufferGeometry {
  const geometry = new BufferGeometry();
  geometry.setAttribute("position", new BufferAttribute(new Float32Array(points.flat()), 3));
  if (brightness) geometry.setAttribute("color", new BufferAttribute(new Float32Array(brightness.flatMap((b) => [b, b * 0.55, b])), 3));
  return geometry;
}

const rimShader = {
  vertexShader: `varying vec3 vNormal; varying vec3 vView;
    void main() { vec4 p = modelViewMatrix * vec4(position, 1.0); vNormal = normalize(normalMatrix * normal); vView = normalize(-p.xyz); gl_Position = projectionMatrix * p; }`,
  fragmentShader: `uniform vec3 colour; varying vec3 vNormal; varying vec3 vView;
    void main() { float rim = pow(1.0 - abs(dot(vNormal, vView)), 2.6); gl_FragColor = vec4(colour, rim * 0.55); }`,
};

// A dot per pulse, running along its primary path.
function Pulses({ model, reducedMotion }: { model: BrainModel; reducedMotion: boolean }) {
  const points = useRef<Points>(null);
  const geometry = useMemo(() => pointGeometry(model.pulses.map(() => [0, 0, 0] as Vec3)), [model]);
  useFrame((state) => {
    const position = points.current?.geometry.getAttribute("position");
    if (!position) return;
    const t = reducedMotion ? 0 : state.clock.getElapsedTime();
    model.pulses.forEach((pulse, k) => {
      const path = model.paths[0][pulse.path];
      const along = (((pulse.phase + t * pulse.speed) % 1) + 1) % 1;
      const at = along * (path.length - 1);
      const i = Math.min(path.length - 2, Math.floor(at));
      const f = at - i;
      position.setXYZ(k, ...(path[i].map((v, d) => v + (path[i + 1][d] - v) * f) as Vec3));
    });
    position.needsUpdate = true;
  });
  return (
    <points ref={points} geometry={geometry}>
      <pointsMaterial size={0.06} color="#ffd6fb" transparent opacity={0.95} blending={AdditiveBlending} depthWrite={false} />
    </points>
  );
}

function Brain({ model, layers, interactive, reducedMotion }: { model: BrainModel; layers: BrainLayers; interactive: boolean; reducedMotion: boolean }) {
  const group = useRef<Group>(null);
  const cerebrum = useMemo(() => surfaceGeometry(model.cerebrum, layers.grayscale), [model, layers.grayscale]);
  const cerebellum = useMemo(() => surfaceGeometry(model.cerebellum, layers.grayscale), [model, layers.grayscale]);
  const paths = useMemo(() => model.paths.map(segmentGeometry), [model]);
  const contours = useMemo(() => segmentGeometry(model.contours), [model]);
  const clusterLinks = useMemo(() => segmentGeometry(model.clusters.flatMap((c) => c.links.map(([a, b]) => [c.nodes[a], c.nodes[b]]))), [model]);
  const nodes = useMemo(
    () =>
      (["tiny", "small", "hot"] as const).map((kind) => {
        const chosen = model.nodes.filter((node) => node.kind === kind);
        return pointGeometry(
          chosen.map((node) => node.position),
          chosen.map((node) => node.brightness),
        );
      }),
    [model],
  );
  const clusterNodes = useMemo(() => pointGeometry(model.clusters.flatMap((c) => c.nodes)), [model]);
  const rim = useMemo(() => ({ ...rimShader, uniforms: { colour: { value: new Color(layers.grayscale ? "#cccccc" : "#C86CE0") } } }), [layers.grayscale]);
  useEffect(
    () => () => [cerebrum, cerebellum, ...paths, contours, clusterLinks, ...nodes, clusterNodes].forEach((g) => g.dispose()),
    [cerebrum, cerebellum, paths, contours, clusterLinks, nodes, clusterNodes],
  );
  useFrame((_, dt) => {
    if (!interactive && !reducedMotion && group.current) group.current.rotation.y += 0.12 * Math.min(dt, 0.1);
  });
  const Surface = layers.lighting ? "meshStandardMaterial" : "meshBasicMaterial";
  return (
    <group ref={group}>
      {layers.surface && (
        <>
          <mesh geometry={cerebrum}>
            <Surface vertexColors transparent opacity={0.9} {...(layers.lighting ? { roughness: 0.55, metalness: 0.1 } : {})} />
          </mesh>
          <mesh geometry={cerebellum}>
            <Surface vertexColors transparent opacity={0.85} {...(layers.lighting ? { roughness: 0.6, metalness: 0.05 } : {})} />
          </mesh>
        </>
      )}
      {layers.circuitPaths &&
        paths.map((geometry, rank) => (
          <lineSegments key={rank} geometry={geometry}>
            <lineBasicMaterial color={layers.grayscale ? "#d0d0d0" : pathColours[rank]} transparent opacity={0.85 - rank * 0.2} blending={AdditiveBlending} depthWrite={false} />
          </lineSegments>
        ))}
      {layers.gyriContours && (
        <lineSegments geometry={contours}>
          <lineBasicMaterial color={layers.grayscale ? "#bbbbbb" : "#FF9BF5"} transparent opacity={0.4} blending={AdditiveBlending} depthWrite={false} />
        </lineSegments>
      )}
      <lineSegments geometry={clusterLinks}>
        <lineBasicMaterial color="#FF6BEF" transparent opacity={0.5} blending={AdditiveBlending} depthWrite={false} />
      </lineSegments>
      {nodes.map((geometry, k) => (
        <points key={k} geometry={geometry}>
          <pointsMaterial size={[0.018, 0.03, 0.06][k]} vertexColors transparent opacity={0.9} blending={AdditiveBlending} depthWrite={false} />
        </points>
      ))}
      <points geometry={clusterNodes}>
        <pointsMaterial size={0.035} color="#ffb3f7" transparent opacity={0.9} blending={AdditiveBlending} depthWrite={false} />
      </points>
      {model.pulses.length > 0 && <Pulses model={model} reducedMotion={reducedMotion} />}
      <mesh position={[0, 0.02, -0.05]}>
        <sphereGeometry args={[0.32, 24, 16]} />
        <meshBasicMaterial color="#8A3BEE" transparent opacity={0.28} blending={AdditiveBlending} depthWrite={false} />
      </mesh>
      <mesh scale={[0.87 * 1.16, 0.79 * 1.16, 1.16]}>
        <sphereGeometry args={[1, 48, 32]} />
        <shaderMaterial
          args={[rim]}
          transparent
          side={BackSide}
          blending={AdditiveBlending}
          depthWrite={false}
        />
      </mesh>
    </group>
  );
}

// The camera at 63° from the pole and 52° around, far enough for the whole brain.
function Camera({ distance }: { distance: number }) {
  const camera = useThree((state) => state.camera);
  useEffect(() => {
    const polar = (63 * Math.PI) / 180;
    const azimuth = (52 * Math.PI) / 180;
    camera.position.set(
      target[0] + distance * Math.sin(polar) * Math.sin(azimuth),
      target[1] + distance * Math.cos(polar),
      target[2] + distance * Math.sin(polar) * Math.cos(azimuth),
    );
    camera.lookAt(...target);
  }, [camera, distance]);
  return null;
}

// Orbiting without panning; turning by itself, except while dragged and for 3 s after.
function Controls({ distance, reducedMotion }: { distance: number; reducedMotion: boolean }) {
  const controls = useRef<{ autoRotate: boolean } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  return (
    <OrbitControls
      ref={controls as never}
      target={target}
      enablePan={false}
      minDistance={distance / 1.14}
      maxDistance={distance}
      enableDamping
      dampingFactor={0.08}
      autoRotate={!reducedMotion}
      autoRotateSpeed={0.35}
      onStart={() => {
        clearTimeout(timer.current);
        if (controls.current) controls.current.autoRotate = false;
      }}
      onEnd={() => {
        timer.current = setTimeout(() => {
          if (controls.current) controls.current.autoRotate = !reducedMotion;
        }, resumeRotationMs);
      }}
    />
  );
}

function BrainHeroScene(props: BrainSceneProps) {
  const { size, quality, seed, interactive, layers, drawing } = props;
  const { reducedMotion } = drawing;
  const model = useMemo(() => brainModel(quality, seed), [quality, seed]);
  const distance = (model.radius * 1.14) / Math.tan(halfFov);
  return (
    <Canvas
      style={{ width: size, height: size }}
      frameloop="demand"
      dpr={quality === "low" ? [1, 1.4] : [1, 2]}
      gl={{ antialias: true, alpha: true }}
      camera={{ fov: 32, position: [0, 0, distance] }}
      onCreated={watchContext(drawing.onContextLost, drawing.onContextRestored)}
    >
      <DemandDriver animate={drawing.animate} onCannotKeepUp={noop} />
      <Camera distance={distance} />
      {interactive && <Controls distance={distance} reducedMotion={reducedMotion} />}
      <ambientLight intensity={0.5} color="#d9c6ff" />
      <directionalLight position={[2, 3, 2]} intensity={1.4} color="#ffffff" />
      <pointLight position={[-2, -1, 2]} intensity={1.2} color="#FF6BEF" />
      <Brain model={model} layers={layers} interactive={interactive} reducedMotion={reducedMotion} />
    </Canvas>
  );
}

// A page that renders again with the same props (its clock, a reload) draws no frame.
export default memo(BrainHeroScene);
