import { lazy, useMemo, type ReactNode } from "react";
import type { BrainQuality } from "./brainGeometry";
import type { BrainLayers } from "./BrainHeroScene";
import { SceneBox } from "./SceneBox";

// The 3D engine comes with the scene's own chunk.
const BrainHeroScene = lazy(() => import("./BrainHeroScene"));

const allLayers: BrainLayers = { surface: true, lighting: true, circuitPaths: true, gyriContours: true, grayscale: false };

interface Props {
  size?: number;
  quality?: BrainQuality;
  seed?: number;
  interactive?: boolean;
  layers?: Partial<BrainLayers>;
  fallback: ReactNode; // the flat picture without WebGL
}

// The procedural brain: it moves while the user is active and a second after, then stands
// still; without WebGL, or with its context lost for good, the flat picture stands in.
export function BrainHero3D({ size = 320, quality = "high", seed = 1337, interactive = true, layers, fallback }: Props) {
  const { surface, lighting, circuitPaths, gyriContours, grayscale } = { ...allLayers, ...layers };
  const shown = useMemo(() => ({ surface, lighting, circuitPaths, gyriContours, grayscale }), [surface, lighting, circuitPaths, gyriContours, grayscale]);
  return (
    <SceneBox className="mv-brain-hero" size={size} fallback={fallback}>
      {(drawing) => (
        <BrainHeroScene size={size} quality={quality} seed={seed} interactive={interactive} layers={shown} drawing={drawing} />
      )}
    </SceneBox>
  );
}
