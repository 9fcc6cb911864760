// @vitest-environment node
import { afterEach, describe, expect, it } from "vitest";
import { importCycles } from "./importCycles";
import { frontEndSrc, removeSourceTrees, sourceTree } from "./sourceTree";

afterEach(removeSourceTrees);

describe("no two files import each other in a loop", () => {
  it("holds for the front end", () => {
    expect(importCycles(frontEndSrc)).toEqual([]);
  });

  it("names each loop once, however its files name each other", () => {
    const src = sourceTree({
      "pages/brain/Frame.tsx": 'const Scene = lazy(() => import("./Scene"));',
      "pages/brain/Scene.tsx": 'import type { Props } from "./Frame";',
      "a/index.ts": 'export { b } from "../b";',
      "b.ts": 'import "./c.ts";',
      "c.ts": 'import { a } from "/src/a";',
      "self.ts": 'import "./self";',
      "leaf.ts": 'import "./b"; import "react"; import "./missing";',
    });
    expect(importCycles(src)).toEqual([
      ["a/index.ts", "b.ts", "c.ts"],
      ["pages/brain/Frame.tsx", "pages/brain/Scene.tsx"],
      ["self.ts"],
    ]);
  });
});
