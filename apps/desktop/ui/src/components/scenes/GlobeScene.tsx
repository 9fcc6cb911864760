import { Line, OrbitControls } from "@react-three/drei";
import { Canvas, useFrame, type ThreeEvent } from "@react-three/fiber";
import { memo, useEffect, useMemo, useRef } from "react";
import { AdditiveBlending, BackSide, BufferAttribute, BufferGeometry, Color, Quaternion, Vector3, type Group, type Mesh } from "three";
import land from "world-atlas/land-110m.json";
import { DemandDriver, watchContext } from "./DemandDriver";
import { arcPoints, lonLatToVector, placeFlows, placeMarkers, type GlobeFlow, type GlobeMarker, type PlacedFlow, type PlacedMarker } from "./globeGeometry";
import { landGeometry, landHeight, landPolygons, type LandGeometry } from "./globeLand";
import type { SceneDrawing } from "./useSceneDrawing";
import type { Vec3 } from "./vectors";

// The 3D engine's part of the globe, loaded on its own: raised land with its points and
// coastlines, the grid, two atmosphere glows, the markers and the arcs of the flows.

export interface GlobeSceneProps {
  size: number;
  markers: readonly GlobeMarker[];
  flows: readonly GlobeFlow[];
  interactive: boolean;
  connect: boolean;
  markerColour: string;
  selectedCountry: string | null;
  onSelect?: (countryCode: string) => void;
  drawing: SceneDrawing;
}

const turnPerSecond = 0.045;
const dotCyclesPerSecond = 0.22;
const clickSlopPx = 4;
const noop = () => undefined;
const sun = new Vector3(1.2, 0.5, 0.8).normalize();

// The map is the same for every globe of the run: triangulated once.
let landOnce: LandGeometry | null = null;
const theLand = () => (landOnce ??= landGeometry(landPolygons(land as never)));

const positions = (values: Float32Array) => {
  const geometry = new BufferGeometry();
  geometry.setAttribute("position", new BufferAttribute(values, 3));
  return geometry;
};

function gridLines(): Float32Array {
  const out: number[] = [];
  const circle = (point: (t: number) => Vec3) => {
    for (let k = 0; k < 96; k += 1) out.push(...point((k / 96) * 360), ...point(((k + 1) / 96) * 360));
  };
  for (let lon = -180; lon < 180; lon += 30) circle((t) => lonLatToVector(lon, t / 2 - 90, 1.003));
  for (const lat of [-60, -30, 0, 30, 60]) circle((t) => lonLatToVector(t - 180, lat, 1.003));
  return new Float32Array(out);
}

const landPointShader = {
  uniforms: { sun: { value: sun }, colour: { value: new Color("#FF9BF5") } },
  vertexShader: `uniform vec3 sun; varying float vNight;
    void main() { vec3 n = normalize(mat3(modelMatrix) * position); vNight = smoothstep(0.15, -0.35, dot(n, sun));
      vec4 p = modelViewMatrix * vec4(position, 1.0); gl_PointSize = 1.3 * (1.0 + 0.6 * vNight) * (3.9 / -p.z); gl_Position = projectionMatrix * p; }`,
  fragmentShader: `uniform vec3 colour; varying float vNight;
    void main() { vec2 c = gl_PointCoord - 0.5; if (dot(c, c) > 0.25) discard; gl_FragColor = vec4(colour, 0.22 + 0.5 * vNight); }`,
};

const glowShader = (colour: string, power: number, strength: number) => ({
  uniforms: { colour: { value: new Color(colour) } },
  vertexShader: `varying vec3 vNormal; varying vec3 vView;
    void main() { vec4 p = modelViewMatrix * vec4(position, 1.0); vNormal = normalize(normalMatrix * normal); vView = normalize(-p.xyz); gl_Position = projectionMatrix * p; }`,
  fragmentShader: `uniform vec3 colour; varying vec3 vNormal; varying vec3 vView;
    void main() { float rim = pow(1.0 - abs(dot(vNormal, vView)), ${power.toFixed(1)}); gl_FragColor = vec4(colour, rim * ${strength.toFixed(2)}); }`,
});

const up = new Vector3(0, 1, 0);

function Marker({ marker, colour, selected, reducedMotion, onSelect }: { marker: PlacedMarker; colour: string; selected: boolean; reducedMotion: boolean; onSelect?: (code: string) => void }) {
  const head = useRef<Mesh>(null);
  const normal = new Vector3(...marker.at);
  const orientation = new Quaternion().setFromUnitVectors(up, normal);
  const base = normal.clone().multiplyScalar(1 + landHeight);
  useFrame((state) => {
    if (!marker.pulse || reducedMotion || !head.current) return;
    head.current.scale.setScalar(1 + 0.25 * Math.sin(state.clock.getElapsedTime() * 3));
  });
  const click = (event: ThreeEvent<MouseEvent>) => {
    event.stopPropagation();
    if (event.delta <= clickSlopPx) onSelect?.(marker.countryCode);
  };
  const shown = marker.colour ?? colour;
  return (
    <group position={base} quaternion={orientation} onClick={onSelect ? click : undefined}>
      <mesh position={[0, marker.beam / 2, 0]}>
        <cylinderGeometry args={[marker.size * 0.18, marker.size * 0.18, marker.beam, 6]} />
        <meshBasicMaterial color={shown} transparent opacity={0.7} blending={AdditiveBlending} depthWrite={false} />
      </mesh>
      <mesh ref={head} position={[0, marker.beam, 0]}>
        <sphereGeometry args={[marker.size, 12, 8]} />
        <meshBasicMaterial color={shown} />
      </mesh>
      {selected && (
        <mesh rotation={[Math.PI / 2, 0, 0]} position={[0, 0.002, 0]}>
          <ringGeometry args={[marker.size * 1.8, marker.size * 2.4, 32]} />
          <meshBasicMaterial color="#ffffff" transparent opacity={0.85} side={2} />
        </mesh>
      )}
    </group>
  );
}

function Flow({ flow, reducedMotion, index }: { flow: PlacedFlow; reducedMotion: boolean; index: number }) {
  const points = useMemo(() => arcPoints(flow.from, flow.to), [flow]);
  const dot = useRef<Mesh>(null);
  useFrame((state) => {
    if (!dot.current) return;
    const t = reducedMotion ? 0.5 : (state.clock.getElapsedTime() * dotCyclesPerSecond + index * 0.13) % 1;
    const at = t * (points.length - 1);
    const k = Math.min(points.length - 2, Math.floor(at));
    const f = at - k;
    dot.current.position.set(...(points[k].map((v, d) => v + (points[k + 1][d] - v) * f) as Vec3));
  });
  return (
    <>
      <Line points={points} color="#FF6BEF" lineWidth={1 + flow.intensity * 1.5} transparent opacity={0.35 + 0.5 * flow.intensity} />
      <mesh ref={dot}>
        <sphereGeometry args={[0.012, 8, 6]} />
        <meshBasicMaterial color="#ffd6fb" />
      </mesh>
    </>
  );
}

function Globe(props: GlobeSceneProps & { pointerDown: { current: boolean } }) {
  const { markers, flows, connect, markerColour, selectedCountry, onSelect, pointerDown } = props;
  const { reducedMotion } = props.drawing;
  const group = useRef<Group>(null);
  const geometry = useMemo(() => {
    const map = theLand();
    return { top: positions(map.top), walls: positions(map.walls), coast: positions(map.coast), points: positions(map.points), grid: positions(gridLines()) };
  }, []);
  useEffect(() => {
    geometry.top.computeVertexNormals();
    geometry.walls.computeVertexNormals();
    return () => Object.values(geometry).forEach((g) => g.dispose());
  }, [geometry]);
  const placed = useMemo(() => placeMarkers(markers), [markers]);
  const arcs = useMemo(() => placeFlows(flows, markers, connect), [flows, markers, connect]);
  const points = useMemo(() => ({ ...landPointShader }), []);
  const glows = useMemo(() => [glowShader("#8A3BEE", 2.4, 0.7), glowShader("#FF6BEF", 4, 0.35)], []);
  useFrame((_, dt) => {
    if (!group.current || reducedMotion || pointerDown.current) return;
    group.current.rotation.y += turnPerSecond * Math.min(dt, 0.1);
  });
  return (
    <group ref={group}>
      <mesh>
        <sphereGeometry args={[1, 64, 48]} />
        <meshStandardMaterial color="#160a2e" roughness={0.9} metalness={0.05} />
      </mesh>
      <mesh geometry={geometry.top}>
        <meshStandardMaterial color="#3b1d6e" roughness={0.8} />
      </mesh>
      <mesh geometry={geometry.walls}>
        <meshStandardMaterial color="#2a1450" roughness={0.9} side={2} />
      </mesh>
      <lineSegments geometry={geometry.coast}>
        <lineBasicMaterial color="#C86CE0" transparent opacity={0.55} />
      </lineSegments>
      <lineSegments geometry={geometry.grid}>
        <lineBasicMaterial color="#8A3BEE" transparent opacity={0.18} depthWrite={false} />
      </lineSegments>
      <points geometry={geometry.points}>
        <shaderMaterial args={[points]} transparent depthWrite={false} blending={AdditiveBlending} />
      </points>
      {placed.map((marker) => (
        <Marker key={marker.countryCode} marker={marker} colour={markerColour} selected={marker.countryCode === selectedCountry?.toUpperCase()} reducedMotion={reducedMotion} onSelect={onSelect} />
      ))}
      {arcs.map((flow, k) => (
        <Flow key={k} flow={flow} index={k} reducedMotion={reducedMotion} />
      ))}
      {glows.map((shader, k) => (
        <mesh key={k} scale={[1.08, 1.14][k]}>
          <sphereGeometry args={[1, 48, 32]} />
          <shaderMaterial args={[shader]} transparent side={BackSide} blending={AdditiveBlending} depthWrite={false} />
        </mesh>
      ))}
    </group>
  );
}

function GlobeScene(props: GlobeSceneProps) {
  const pointerDown = useRef(false);
  return (
    <Canvas
      style={{ width: props.size, height: props.size }}
      frameloop="demand"
      dpr={[1, 2]}
      gl={{ antialias: true, alpha: true }}
      camera={{ fov: 42, position: [0, 0.45, 3.9] }}
      onCreated={watchContext(props.drawing.onContextLost, props.drawing.onContextRestored)}
    >
      <DemandDriver animate={props.drawing.animate} onCannotKeepUp={noop} />
      {props.interactive && (
        <OrbitControls
          enablePan={false}
          enableZoom={false}
          rotateSpeed={0.5}
          onStart={() => (pointerDown.current = true)}
          onEnd={() => (pointerDown.current = false)}
        />
      )}
      <ambientLight intensity={0.55} color="#d9c6ff" />
      <directionalLight position={sun.clone().multiplyScalar(5)} intensity={1.6} color="#ffffff" />
      <Globe {...props} pointerDown={pointerDown} />
    </Canvas>
  );
}

// A page that renders again with the same props (its clock, a reload) draws no frame.
export default memo(GlobeScene);
