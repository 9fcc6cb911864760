import type { DiamondLink, DiamondNode } from "./brainDiamondLayout";

// What the diamond's frame hands its lazily loaded scene; a file of its own, so that the scene's
// chunk and the frame that loads it do not name each other.
export interface DiamondSceneProps {
  nodes: DiamondNode[];
  links: DiamondLink[];
  maturity: number;
  selectedId: string | null;
  highlight: ReadonlySet<string> | null;
  onSelect?: (id: string | null) => void;
  onHover?: (id: string | null) => void;
  labels: boolean;
  zoom: boolean;
  reducedMotion: boolean;
}
