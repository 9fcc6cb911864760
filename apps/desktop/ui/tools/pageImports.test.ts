// @vitest-environment node
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it } from "vitest";
import { pageImportViolations } from "./pageImports";

const fixtures: string[] = [];

// A src folder holding the given files, each with the given text.
function srcTree(files: Record<string, string>): string {
  const src = join(mkdtempSync(join(tmpdir(), "mirevast-pages-")), "src");
  fixtures.push(dirname(src));
  for (const [name, text] of Object.entries(files)) {
    mkdirSync(dirname(join(src, name)), { recursive: true });
    writeFileSync(join(src, name), text);
  }
  return src;
}

afterEach(() => fixtures.splice(0).forEach((dir) => rmSync(dir, { recursive: true, force: true })));

describe("pages never import other pages", () => {
  it("holds for the front end", () => {
    expect(pageImportViolations(fileURLToPath(new URL("../src", import.meta.url)))).toEqual([]);
  });

  it("names every file that reaches into another page, however it imports", () => {
    const src = srcTree({
      "pages/banking/BankingPage.tsx": [
        'import { useState } from "react";',
        'import { Card } from "../../components/Card";',
        'import { rows } from "./bankingApi";',
        'import { same } from "../banking/bankingApi";',
        'import { InvoiceList } from "../invoices/InvoiceList";',
      ].join("\n"),
      "pages/banking/bankingApi.ts": 'export type { Invoice } from "../invoices/invoiceApi";',
      "pages/banking/charts/Chart.tsx": [
        'const Growth = () => import("../../growth/GrowthPage");',
        'import type { Level } from "../../../pages/growth";',
        'import "/src/pages/invoices/invoices.css";',
      ].join("\n"),
      "pages/invoices/InvoiceList.tsx": 'import { api } from "../../client/api";',
      "app/pages.ts": 'export const load = () => import("../pages/banking/BankingPage");',
      "pages/loose.ts": 'import "./banking/BankingPage";',
    });
    expect(pageImportViolations(src)).toEqual([
      { file: "pages/banking/BankingPage.tsx", specifier: "../invoices/InvoiceList" },
      { file: "pages/banking/bankingApi.ts", specifier: "../invoices/invoiceApi" },
      { file: "pages/banking/charts/Chart.tsx", specifier: "../../growth/GrowthPage" },
      { file: "pages/banking/charts/Chart.tsx", specifier: "../../../pages/growth" },
      { file: "pages/banking/charts/Chart.tsx", specifier: "/src/pages/invoices/invoices.css" },
    ]);
  });

  it("finds nothing where there are no pages yet", () => {
    expect(pageImportViolations(srcTree({ "app/router.tsx": "" }))).toEqual([]);
  });
});
