// @vitest-environment node
import { afterEach, describe, expect, it } from "vitest";
import { invokeOutsideApiFiles } from "./invokeCalls";
import { frontEndSrc, removeSourceTrees, sourceTree } from "./sourceTree";

afterEach(removeSourceTrees);

describe("only api files call the back end", () => {
  it("holds for the front end", () => {
    expect(invokeOutsideApiFiles(frontEndSrc)).toEqual([]);
  });

  it("names every other file that takes invoke from the transport, however it imports it", () => {
    const src = sourceTree({
      "client/transport.ts": "export function invoke() {}",
      "client/api.ts": 'import { invoke } from "./transport";',
      "pages/banking/bankingApi.ts": 'import { invoke } from "../../client/transport";',
      "pages/banking/BankingPage.tsx": 'import { useState } from "react";\nimport { invoke } from "../../client/transport";',
      "pages/banking/renamed.ts": 'import { invoke as call } from "/src/client/transport";',
      "pages/banking/whole.ts": 'import * as transport from "../../client/transport.ts";',
      "pages/banking/passOn.ts": 'export { invoke } from "../../client/transport";',
      "pages/banking/typesOnly.ts": 'import type { InvokeName } from "../../client/transport";\nimport { type Transport } from "../../client/transport";',
      "pages/banking/ownInvoke.ts": 'import { invoke } from "./bankingApi";',
      "pages/banking/Api.tsx": 'import { invoke } from "../../client/transport";',
      "pages/banking/bankingPage.test.tsx": 'import { invoke } from "../../client/transport";',
      "testing/fakeTransport.ts": 'import { invoke } from "../client/transport";',
    });
    expect(invokeOutsideApiFiles(src)).toEqual([
      "pages/banking/Api.tsx",
      "pages/banking/BankingPage.tsx",
      "pages/banking/passOn.ts",
      "pages/banking/renamed.ts",
      "pages/banking/whole.ts",
    ]);
  });
});
