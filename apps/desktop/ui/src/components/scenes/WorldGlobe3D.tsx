import { lazy, type ReactNode } from "react";
import type { GlobeFlow, GlobeMarker } from "./globeGeometry";
import { SceneBox } from "./SceneBox";

// The 3D engine and the world map come with the scene's own chunk.
const GlobeScene = lazy(() => import("./GlobeScene"));

interface Props {
  size: number;
  markers: readonly GlobeMarker[];
  flows?: readonly GlobeFlow[];
  interactive?: boolean;
  connect?: boolean;
  markerColour?: string;
  selectedCountry?: string | null;
  onSelect?: (countryCode: string) => void;
  fallback?: ReactNode; // without WebGL: nothing unless given
}

// The globe with the customers' countries and the flows between them: it turns while the user
// is active and a second after, then stands still.
export function WorldGlobe3D({ size, markers, flows = [], interactive = true, connect = true, markerColour = "#FF6BEF", selectedCountry = null, onSelect, fallback = null }: Props) {
  return (
    <SceneBox className="mv-world-globe" size={size} fallback={fallback}>
      {(drawing) => (
        <GlobeScene
          size={size}
          markers={markers}
          flows={flows}
          interactive={interactive}
          connect={connect}
          markerColour={markerColour}
          selectedCountry={selectedCountry}
          onSelect={onSelect}
          drawing={drawing}
        />
      )}
    </SceneBox>
  );
}
