import { useEffect, useState, type ReactNode } from "react";
import { DiamondGlyph } from "../DiamondGlyph";
import type { GrowthProgress } from "../growthLevels";
import { CrystalHero } from "./CrystalHero";
import { nextToCapture, snapshotKey, useSnapshotStore, type SnapshotEntry } from "./diamondSnapshots";
import { levelPictures } from "./levelPictures";
import { webglSupport } from "./webgl";

// A capture that has not answered by then (a stalled context, a hidden window) counts as failed.
const captureTimeoutMs = 20_000;

export interface DiamondSnapshots {
  picture: (key: string) => string | undefined;
  capture: ReactNode; // mount it anywhere: it is invisible
  done: boolean;
}

// The crystals drawn off screen, one after the other in one view, each read once as a picture
// and recorded under its key.
function CaptureView({ entry, size }: { entry: SnapshotEntry; size: number }) {
  const record = useSnapshotStore((s) => s.record);
  useEffect(() => {
    const timer = setTimeout(() => record(entry.key, ""), captureTimeoutMs);
    return () => clearTimeout(timer);
  }, [entry.key, record]);
  return (
    <div className="mv-crystal-capture" aria-hidden="true">
      <CrystalHero progress={entry.progress} size={size} showLabel={false} capture={entry.key} onCapture={record} />
    </div>
  );
}

const failedTries = (failures: ReadonlyMap<string, number>) => [...failures.values()].reduce((sum, tries) => sum + tries, 0);

// Still pictures of crystals for level lists: a level's own picture, carried with the program, or
// else the first entry without a picture is drawn by one invisible capture view, then the next in
// the same view; without WebGL none are drawn and those lists keep their glyphs.
export function useDiamondSnapshots(entries: readonly SnapshotEntry[], size = 160): DiamondSnapshots {
  const pictures = useSnapshotStore((s) => s.pictures);
  const failures = useSnapshotStore((s) => s.failures);
  const capturer = useSnapshotStore((s) => s.capturer);
  const [owner] = useState(() => ({}));
  const drawn = entries.filter((entry) => !levelPictures.has(entry.key));
  const next = webglSupport().available ? nextToCapture(drawn, pictures, failures) : undefined;
  const wanted = next !== undefined;
  useEffect(() => {
    const store = useSnapshotStore.getState();
    if (wanted) store.takeTurn(owner);
    else store.giveUpTurn(owner);
  }, [wanted, capturer, owner]);
  useEffect(() => () => useSnapshotStore.getState().giveUpTurn(owner), [owner]);
  return {
    picture: (key) => levelPictures.get(key) ?? pictures.get(key),
    // The view stays for the next picture; a failed try mounts a fresh one: the key counts them.
    capture: next && capturer === owner ? <CaptureView key={failedTries(failures)} entry={next} size={size} /> : null,
    done: !wanted,
  };
}

interface PictureProps {
  snapshots: DiamondSnapshots;
  progress: GrowthProgress;
  size: number;
  glyphSize?: number; // the glyph fills its box more than a picture with the crystal's light
}

// A level's crystal in a list: its picture once there is one, the flat glyph until then.
export function CrystalPicture({ snapshots, progress, size, glyphSize = size }: PictureProps) {
  const picture = snapshots.picture(snapshotKey(progress));
  return picture ? (
    <img className="mv-crystal-picture" src={picture} width={size} height={size} alt="" draggable={false} />
  ) : (
    <DiamondGlyph overallProgress={progress.overallProgress} size={glyphSize} />
  );
}
