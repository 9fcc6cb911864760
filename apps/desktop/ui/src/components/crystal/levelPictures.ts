import level1 from "../../assets/crystal-level-1.png";
import level2 from "../../assets/crystal-level-2.png";
import level3 from "../../assets/crystal-level-3.png";
import level4 from "../../assets/crystal-level-4.png";
import level5 from "../../assets/crystal-level-5.png";
import level6 from "../../assets/crystal-level-6.png";
import level7 from "../../assets/crystal-level-7.png";
import level8 from "../../assets/crystal-level-8.png";
import level9 from "../../assets/crystal-level-9.png";
import level10 from "../../assets/crystal-level-10.png";
import level11 from "../../assets/crystal-level-11.png";
import { growthProgress, levelThresholdsCents } from "../growthLevels";
import { snapshotKey } from "./diamondSnapshots";

// Each growth level's crystal at its threshold, as the capture view draws it (160 px), taken once
// by the scene itself and carried with the program: the level lists show them without drawing a
// crystal, whose scene in a software rasterizer keeps a hundred megabytes for the rest of the run.
const pictures = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10, level11];

export const levelPictures: ReadonlyMap<string, string> = new Map(
  levelThresholdsCents.map((cents, index) => [snapshotKey(growthProgress(cents)), pictures[index]]),
);
