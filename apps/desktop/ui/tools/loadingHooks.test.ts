// @vitest-environment node
import { afterEach, describe, expect, it } from "vitest";
import { pagesOnLoadingMachinery } from "./loadingHooks";
import { frontEndSrc, removeSourceTrees, sourceTree } from "./sourceTree";

afterEach(removeSourceTrees);

describe("pages read through the one loading hook", () => {
  it("holds for the front end", () => {
    expect(pagesOnLoadingMachinery(frontEndSrc)).toEqual([]);
  });

  it("names the page files that import the reload or guard hooks", () => {
    const src = sourceTree({
      "refresh/useDomainReload.ts": "",
      "refresh/useRequestGuard.ts": "",
      "refresh/useDomainQuery.ts": 'import { useDomainReload } from "./useDomainReload";',
      "writes/useMoneyWrite.ts": 'import { useRequestGuard } from "../refresh/useRequestGuard";',
      "pages/goals/GoalsCard.tsx": 'import { useDomainReload } from "../../refresh/useDomainReload";',
      "pages/goals/parts/useList.ts": 'import type { RequestCheck } from "/src/refresh/useRequestGuard";',
      "pages/goals/useGoals.ts": 'import { useDomainQuery } from "../../refresh/useDomainQuery";',
      "pages/goals/goals.test.tsx": 'import { useRequestGuard } from "../../refresh/useRequestGuard";',
    });
    expect(pagesOnLoadingMachinery(src)).toEqual(["pages/goals/GoalsCard.tsx", "pages/goals/parts/useList.ts"]);
  });
});
