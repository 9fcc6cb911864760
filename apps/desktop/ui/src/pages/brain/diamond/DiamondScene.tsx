import { OrbitControls } from "@react-three/drei";
import { useFrame, useThree, type ThreeEvent } from "@react-three/fiber";
import { useEffect, useMemo, useRef, useState, type MutableRefObject, type Ref } from "react";
import { AdditiveBlending, BufferAttribute, BufferGeometry, Color, Sphere, Vector3, type Camera, type Group, type ShaderMaterial } from "three";
import { SceneCanvas } from "../../../three/SceneCanvas";
import { computeBrainLayout, diamondWireframe, easeTowards, morphBrainLayout, type BrainLayout, type DiamondLink, type DiamondNode } from "./brainDiamondLayout";
import { emphasisOf, hubLabelOpacity, linkOpacity, type Focus } from "./diamondEmphasis";
import type { DiamondSceneProps } from "./diamondSceneProps";

// The 3D engine's part of the brain view, loaded on its own: the points, their links, the
// diamond's outline and the hub labels. Frames are drawn while the frame rule says awake, and
// while the points still ease towards their places (a few seconds at most); otherwise the last
// frame stays.

const pickRadius = 0.06;
const wireColour = "#E9D5FF";
const glowColour = "#A855F7";
const clickSlopPx = 4;
// A link of opacity 1 is drawn at this alpha: the links are many and cross.
const linkAlpha = 0.35;

const pointVertex = /* glsl */ `
attribute vec3 color;
attribute float size;
attribute float emphasis;
attribute float phase;
uniform float uScale;
uniform float uTime;
uniform float uMotion;
varying vec3 vColor;
varying float vAlpha;
void main() {
  vec4 place = modelViewMatrix * vec4(position, 1.0);
  float twinkle = mix(1.0, 0.72 + 0.28 * (0.5 + 0.5 * sin(uTime * 1.7 + phase)), uMotion);
  gl_PointSize = size * uScale * twinkle * (0.6 + 0.4 * emphasis) / -place.z;
  gl_Position = projectionMatrix * place;
  vColor = color;
  vAlpha = clamp(emphasis, 0.0, 1.0);
}`;

const pointFragment = /* glsl */ `
varying vec3 vColor;
varying float vAlpha;
void main() {
  float d = length(gl_PointCoord - 0.5) * 2.0;
  if (d > 1.0) discard;
  float glow = pow(1.0 - d, 2.0);
  float core = smoothstep(0.3, 0.0, d);
  gl_FragColor = vec4(mix(vColor, vec3(1.0), core), (glow + core) * vAlpha);
}`;

const lineVertex = /* glsl */ `
attribute vec3 color;
attribute float alpha;
attribute float along;
attribute float phase;
varying vec3 vColor;
varying float vAlpha;
varying float vAlong;
varying float vPhase;
void main() {
  vColor = color;
  vAlpha = alpha;
  vAlong = along;
  vPhase = phase;
  gl_Position = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
}`;

const lineFragment = /* glsl */ `
uniform float uTime;
uniform float uPulse;
uniform float uAlpha;
varying vec3 vColor;
varying float vAlpha;
varying float vAlong;
varying float vPhase;
void main() {
  float run = fract(uTime * 0.35 + vPhase);
  float pulse = uPulse * smoothstep(0.12, 0.0, abs(run - vAlong));
  gl_FragColor = vec4(vColor, clamp(vAlpha * uAlpha * (1.0 + pulse), 0.0, 1.0));
}`;

const golden = 0.6180339887;

function attribute(geometry: BufferGeometry, name: string, array: Float32Array, size: number) {
  geometry.setAttribute(name, new BufferAttribute(array, size));
}

const rgb = (hex: string) => new Color(hex).toArray() as [number, number, number];

interface Built {
  points: BufferGeometry;
  lines: BufferGeometry;
  linkEnds: Int32Array;
  kinds: DiamondLink["kind"][];
  layout: BrainLayout;
}

// Geometry for the graph; the drawn positions start where the same ids stood before.
function build(
  nodes: DiamondNode[],
  links: DiamondLink[],
  maturity: number,
  previous: { ids: string[]; drawn: Float32Array } | null,
): Built & { drawn: Float32Array } {
  const layout = computeBrainLayout(nodes, links);
  const drawn = morphBrainLayout(layout, maturity, new Float32Array(nodes.length * 3));
  if (previous) {
    const before = new Map(previous.ids.map((id, i) => [id, i]));
    nodes.forEach((node, i) => {
      const j = before.get(node.id);
      if (j !== undefined) drawn.set(previous.drawn.subarray(j * 3, j * 3 + 3), i * 3);
    });
  }
  const points = new BufferGeometry();
  attribute(points, "position", drawn, 3);
  attribute(points, "color", Float32Array.from(nodes.flatMap((node) => rgb(node.color))), 3);
  attribute(points, "size", Float32Array.from(nodes.map((node) => node.size)), 1);
  attribute(points, "emphasis", new Float32Array(nodes.length).fill(1), 1);
  attribute(points, "phase", Float32Array.from(nodes.map((_, i) => (i * 2.399963) % (2 * Math.PI))), 1);
  // The points move; the picking sphere covers wherever they may go.
  points.boundingSphere = new Sphere(new Vector3(), 3);

  const index = new Map(nodes.map((node, i) => [node.id, i]));
  const usable = links.filter((link) => index.has(link.source) && index.has(link.target) && link.source !== link.target);
  const linkEnds = Int32Array.from(usable.flatMap((link) => [index.get(link.source)!, index.get(link.target)!]));
  const lines = new BufferGeometry();
  attribute(lines, "position", new Float32Array(usable.length * 6), 3);
  attribute(
    lines,
    "color",
    Float32Array.from(usable.flatMap((link) => {
      const colour = rgb(link.color ?? nodes[index.get(link.source)!].color);
      return [...colour, ...colour];
    })),
    3,
  );
  attribute(lines, "alpha", new Float32Array(usable.length * 2), 1);
  attribute(lines, "along", Float32Array.from(usable.flatMap(() => [0, 1])), 1);
  attribute(lines, "phase", Float32Array.from(usable.flatMap((_, k) => [(k * golden) % 1, (k * golden) % 1])), 1);
  return { points, lines, linkEnds, kinds: usable.map((link) => link.kind), layout, drawn };
}

function wireGeometry(): BufferGeometry {
  const edges = diamondWireframe();
  const geometry = new BufferGeometry();
  const colour = rgb(wireColour);
  attribute(geometry, "position", Float32Array.from(edges.flatMap(([a, b]) => [...a, ...b])), 3);
  attribute(geometry, "color", Float32Array.from(edges.flatMap(() => [...colour, ...colour])), 3);
  attribute(geometry, "alpha", new Float32Array(edges.length * 2).fill(1), 1);
  attribute(geometry, "along", Float32Array.from(edges.flatMap(() => [0, 1])), 1);
  attribute(geometry, "phase", Float32Array.from(edges.flatMap((_, k) => [(k * golden) % 1, (k * golden) % 1])), 1);
  return geometry;
}

// The violet glow below the centre, larger as the diamond forms.
function glowGeometry(maturity: number): BufferGeometry {
  const geometry = new BufferGeometry();
  attribute(geometry, "position", Float32Array.of(0, -0.12, 0), 3);
  attribute(geometry, "color", Float32Array.from(rgb(glowColour)), 3);
  attribute(geometry, "size", Float32Array.of(16 * (1 + 0.6 * maturity)), 1);
  attribute(geometry, "emphasis", Float32Array.of(0.35), 1);
  attribute(geometry, "phase", Float32Array.of(0), 1);
  return geometry;
}

// Soft round glows with a white centre, drawn over each other additively.
function GlowMaterial({ ref }: { ref: Ref<ShaderMaterial> }) {
  const uniforms = useMemo(() => ({ uScale: { value: 1 }, uTime: { value: 0 }, uMotion: { value: 0 } }), []);
  return (
    <shaderMaterial
      ref={ref}
      vertexShader={pointVertex}
      fragmentShader={pointFragment}
      uniforms={uniforms}
      transparent
      depthWrite={false}
      blending={AdditiveBlending}
    />
  );
}

// Lines whose colour and alpha come per vertex, with a light pulse running along them.
function LineMaterial({ ref, alpha, visible = true }: { ref: Ref<ShaderMaterial>; alpha: number; visible?: boolean }) {
  const uniforms = useMemo(() => ({ uTime: { value: 0 }, uPulse: { value: 0 }, uAlpha: { value: alpha } }), [alpha]);
  return (
    <shaderMaterial
      ref={ref}
      vertexShader={lineVertex}
      fragmentShader={lineFragment}
      uniforms={uniforms}
      transparent
      depthWrite={false}
      blending={AdditiveBlending}
      visible={visible}
    />
  );
}

// The DOM text over the canvas that follows the points: hub labels by node index and the tag.
interface Overlay {
  labels: (HTMLElement | null)[];
  tag: HTMLElement | null;
}

type DiamondProps = DiamondSceneProps & {
  awake: boolean;
  hovered: number | null;
  onHovered: (index: number | null) => void;
  overlay: MutableRefObject<Overlay>;
};

const projected = new Vector3();

// Sets a DOM element over the point at `i` of `drawn`; hidden behind the camera. A label
// (`inside`), centred over its point and raised above it, is kept within the view, whose edges
// would cut a hub's name at the diamond's outer points.
function follow(element: HTMLElement, drawn: Float32Array, i: number, model: Group, camera: Camera, width: number, height: number, inside = false) {
  projected.fromArray(drawn, i * 3);
  model.localToWorld(projected).project(camera);
  let x = Math.round(((projected.x + 1) / 2) * width);
  let y = Math.round(((1 - projected.y) / 2) * height);
  const label = inside ? element.firstElementChild : null;
  if (label instanceof HTMLElement) {
    const half = label.offsetWidth / 2;
    x = Math.min(Math.max(x, half), width - half);
    y = Math.max(y, Math.ceil(label.offsetHeight * 1.7));
  }
  const transform = projected.z > 1 ? "translate(-9999px, 0)" : `translate(${x}px, ${y}px)`;
  if (element.style.transform !== transform) element.style.transform = transform;
}

function Diamond(props: DiamondProps) {
  const { nodes, links, maturity, selectedId, highlight, reducedMotion, awake, hovered, onHovered: setHovered, overlay, onSelect, onHover } = props;
  const camera = useThree((state) => state.camera);
  const invalidate = useThree((state) => state.invalidate);
  const raycaster = useThree((state) => state.raycaster);
  const gl = useThree((state) => state.gl);
  const size = useThree((state) => state.size);
  const dpr = useThree((state) => state.viewport.dpr);
  raycaster.params.Points = { threshold: pickRadius };

  const previous = useRef<{ ids: string[]; drawn: Float32Array } | null>(null);
  // A new graph comes with its maturity: both are built together, the points easing on from
  // where they stood.
  const built = useMemo(() => build(nodes, links, maturity, previous.current), [nodes, links, maturity]);
  useEffect(() => {
    previous.current = { ids: nodes.map((node) => node.id), drawn: built.drawn };
    setHovered(null);
    return () => {
      built.points.dispose();
      built.lines.dispose();
    };
  }, [built, nodes, setHovered]);
  const wire = useMemo(wireGeometry, []);
  const glow = useMemo(() => glowGeometry(maturity), [maturity]);
  useEffect(() => () => wire.dispose(), [wire]);
  useEffect(() => () => glow.dispose(), [glow]);
  const target = useMemo(() => morphBrainLayout(built.layout, maturity, new Float32Array(nodes.length * 3)), [built, maturity, nodes.length]);
  // When the points began to ease towards which target, in the scene's clock.
  const easing = useRef<{ target: Float32Array; since: number } | null>(null);

  const focusIndex = useMemo(() => {
    const id = selectedId ?? (hovered !== null ? nodes[hovered]?.id : null);
    const found = id ? nodes.findIndex((node) => node.id === id) : -1;
    return found >= 0 ? found : null;
  }, [selectedId, hovered, nodes]);
  const highlighted = useMemo(() => (highlight ? nodes.map((node) => highlight.has(node.id)) : null), [highlight, nodes]);

  useEffect(() => {
    const focus: Focus = { index: focusIndex, highlighted };
    const emphasis = built.points.getAttribute("emphasis") as BufferAttribute;
    emphasisOf(nodes, built.linkEnds, focus, emphasis.array as Float32Array);
    emphasis.needsUpdate = true;
    const alpha = built.lines.getAttribute("alpha") as BufferAttribute;
    linkOpacity(built.kinds, built.linkEnds, focus, maturity, alpha.array as Float32Array);
    alpha.needsUpdate = true;
    invalidate();
  }, [built, nodes, focusIndex, highlighted, maturity, invalidate]);

  // A scene built anew (a restored context) starts with nothing under the pointer.
  useEffect(() => () => setHovered(null), [setHovered]);
  useEffect(() => {
    gl.domElement.style.cursor = hovered !== null && onSelect ? "pointer" : "";
    onHover?.(hovered !== null ? (nodes[hovered]?.id ?? null) : null);
  }, [hovered, nodes, gl, onSelect, onHover]);

  const pointMaterial = useRef<ShaderMaterial>(null);
  const glowMaterial = useRef<ShaderMaterial>(null);
  const lineMaterial = useRef<ShaderMaterial>(null);
  const wireMaterial = useRef<ShaderMaterial>(null);
  const model = useRef<Group>(null);
  const motion = reducedMotion ? 0 : 1;

  useFrame((state, delta) => {
    const time = state.clock.getElapsedTime();
    const drawn = built.drawn;
    if (easing.current?.target !== target) easing.current = { target, since: time };
    const moving = easeTowards(drawn, target, delta, time - easing.current.since);
    (built.points.getAttribute("position") as BufferAttribute).needsUpdate = true;
    const ends = built.linkEnds;
    const line = built.lines.getAttribute("position") as BufferAttribute;
    const out = line.array as Float32Array;
    for (let k = 0; k < ends.length; k += 1) out.set(drawn.subarray(ends[k] * 3, ends[k] * 3 + 3), k * 3);
    line.needsUpdate = true;
    if (moving) state.invalidate();

    const scale = 0.055 * size.height * dpr;
    for (const material of [pointMaterial.current, glowMaterial.current]) {
      if (!material) continue;
      material.uniforms.uScale.value = scale;
      material.uniforms.uTime.value = time;
      material.uniforms.uMotion.value = motion;
    }
    if (lineMaterial.current) {
      lineMaterial.current.uniforms.uTime.value = time;
      lineMaterial.current.uniforms.uPulse.value = 0.6 * motion;
    }
    if (wireMaterial.current) {
      wireMaterial.current.uniforms.uTime.value = time;
      wireMaterial.current.uniforms.uPulse.value = (0.35 + 0.5 * maturity) * motion;
      wireMaterial.current.uniforms.uAlpha.value = 0.75 * maturity;
    }
    if (model.current) model.current.scale.setScalar(1 + 0.012 * motion * Math.sin(time * 0.9));
    const shown = model.current;
    if (shown) {
      overlay.current.labels.forEach((element, i) => element && follow(element, drawn, i, shown, camera, size.width, size.height, true));
      if (overlay.current.tag && hovered !== null) follow(overlay.current.tag, drawn, hovered, shown, camera, size.width, size.height);
    }
  });

  const pick = (event: ThreeEvent<PointerEvent>) => {
    event.stopPropagation();
    if (event.index !== undefined && event.index !== hovered) setHovered(event.index);
  };
  const choose = (event: ThreeEvent<MouseEvent>) => {
    event.stopPropagation();
    if (event.delta > clickSlopPx || event.index === undefined) return;
    onSelect?.(nodes[event.index].id);
  };

  return (
    <group ref={model}>
      <points geometry={glow}>
        <GlowMaterial ref={glowMaterial} />
      </points>
      <lineSegments geometry={wire}>
        <LineMaterial ref={wireMaterial} alpha={0} visible={maturity > 0} />
      </lineSegments>
      <lineSegments geometry={built.lines} key={`lines-${built.lines.id}`}>
        <LineMaterial ref={lineMaterial} alpha={linkAlpha} />
      </lineSegments>
      <points
        geometry={built.points}
        key={`points-${built.points.id}`}
        onPointerMove={pick}
        onPointerOut={() => setHovered(null)}
        onClick={choose}
        onAfterRender={() => {
          if (nodes.length > 0) gl.domElement.dataset.drawn = "true";
        }}
      >
        <GlowMaterial ref={pointMaterial} />
      </points>
      <OrbitControls
        target={[0, -0.25, 0]}
        enablePan={false}
        // Asleep, the camera stops where it is rather than gliding on frame by frame.
        enableDamping={awake}
        dampingFactor={0.08}
        minDistance={1.8}
        maxDistance={9}
        enableZoom={props.zoom}
        autoRotate={awake && selectedId === null && !reducedMotion}
        autoRotateSpeed={0.55}
      />
    </group>
  );
}

export default function DiamondScene(props: DiamondSceneProps & { awake: boolean; onContextLost: () => void; onContextRestored: () => void }) {
  const { awake, onContextLost, onContextRestored, onSelect, nodes, maturity, selectedId, labels } = props;
  const [hovered, setHovered] = useState<number | null>(null);
  const overlay = useRef<Overlay>({ labels: [], tag: null });
  const hoveredNode = hovered !== null ? nodes[hovered] : null;
  // A hub's tag only once its own label has faded below half.
  const tag = hoveredNode && (!hoveredNode.isHub || !labels || hubLabelOpacity(maturity, false) < 0.5) ? hoveredNode.label : null;
  return (
    <>
      <SceneCanvas
        awake={awake}
        camera={{ fov: 42, position: [0, 0.35, 4.4] }}
        onContextLost={onContextLost}
        onContextRestored={onContextRestored}
        onPointerMissed={() => onSelect?.(null)}
      >
        <Diamond {...props} hovered={hovered} onHovered={setHovered} overlay={overlay} />
      </SceneCanvas>
      <div className="mv-diamond3d__overlay" aria-hidden="true">
        {labels &&
          nodes.map((node, i) =>
            node.isHub ? (
              <span
                key={node.id}
                ref={(element) => void (overlay.current.labels[i] = element)}
                className="mv-diamond3d__hub-label"
                style={{ color: node.color }}
              >
                <span style={{ opacity: hubLabelOpacity(maturity, node.id === selectedId || i === hovered) }}>
                  {node.label.toLocaleUpperCase("de-DE")}
                </span>
              </span>
            ) : null,
          )}
        {tag !== null && (
          <span className="mv-diamond3d__tag" ref={(element) => void (overlay.current.tag = element)}>
            <span>{tag}</span>
          </span>
        )}
      </div>
    </>
  );
}
