// @vitest-environment node
import { afterEach, describe, expect, it } from "vitest";
import { effectsResolvingReads, pagesOnLoadingMachinery } from "./loadingHooks";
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

  it("holds for the front end's effects", () => {
    expect(effectsResolvingReads(frontEndSrc)).toEqual([]);
  });

  it("names the effects that take an api read's answer themselves, however it is reached", () => {
    const api = 'import { goalsApi } from "./goalsApi";\nimport { useEffect, useCallback } from "react";\n';
    const src = sourceTree({
      "pages/goals/goalsApi.ts": "export const goalsApi = { list: () => Promise.resolve([]) };",
      "pages/goals/other.ts": "export const list = () => Promise.resolve([]);",
      // then-taken, awaited in an async function the effect calls, and through a useCallback
      "pages/goals/Then.tsx": api + "useEffect(() => { goalsApi.list().then(set); }, []);",
      "pages/goals/Awaited.tsx": api + "async function load() { set(await goalsApi.list()); }\nuseEffect(() => { void load(); }, []);",
      "pages/goals/Callback.tsx": api + "const load = useCallback(() => goalsApi.list().then(set), []);\nuseEffect(load, [load]);",
      // a hook that takes the answer of the reader its caller hands it
      "pages/goals/useHanded.ts": 'import { useEffect } from "react";\nexport function useHanded(read) { useEffect(() => { read().then(set); }, [read]); }',
      // handed on to the house's request hook, taken in a handler, imported as a type or from no api file
      "pages/goals/Handed.tsx": api + "useEffect(() => { void request.start(goalsApi.list(), set, fail); }, []);",
      "pages/goals/Handler.tsx": api + "const onClick = () => goalsApi.list().then(set);\nuseEffect(() => () => undefined, []);",
      "pages/goals/Typed.tsx": 'import type { goalsApi } from "./goalsApi";\nimport { useEffect } from "react";\nuseEffect(() => { goalsApi.list().then(set); }, []);',
      "pages/goals/Other.tsx": 'import { list } from "./other";\nimport { useEffect } from "react";\nuseEffect(() => { list().then(set); }, []);',
      "pages/goals/goals.test.tsx": api + "useEffect(() => { goalsApi.list().then(set); }, []);",
    });
    expect(effectsResolvingReads(src).sort()).toEqual([
      "pages/goals/Awaited.tsx:4",
      "pages/goals/Callback.tsx:4",
      "pages/goals/Then.tsx:3",
      "pages/goals/useHanded.ts:2",
    ]);
  });
});
