// @vitest-environment node
import { afterEach, describe, expect, it } from "vitest";
import { pageImportViolations } from "./pageImports";
import { frontEndSrc, removeSourceTrees, sourceTree } from "./sourceTree";

afterEach(removeSourceTrees);

describe("the front end imports one way", () => {
  it("holds for the front end", () => {
    expect(pageImportViolations(frontEndSrc)).toEqual([]);
  });

  it("names every file that reaches into another page, however it imports", () => {
    const src = sourceTree({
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

  it("refuses a page reaching into the frame, and a shared folder reaching up", () => {
    const src = sourceTree({
      "pages/chat/ChatPage.tsx": [
        'import { useChatStore } from "../../client/chat/chatStore";',
        'import { useChatTurn } from "../../app/chat/useChatTurn";',
      ].join("\n"),
      "pages/chat/parts/Row.tsx": 'const Frame = () => import("/src/app/AppLayout");',
      "components/voice/VoiceControls.tsx": [
        'import { classNames } from "../classNames";',
        'import { settingsApi } from "../../pages/settings/api";',
        'import type { Mode } from "../../app/voice/modes";',
      ].join("\n"),
      "client/chat/chatStore.ts": 'import { pages } from "../../app/pages";',
      "app/AppLayout.tsx": ['import { ChatPage } from "../pages/chat/ChatPage";', 'import { api } from "../client/api";'].join("\n"),
      "main.tsx": 'import { AppRoot } from "./app/AppRoot";',
    });
    expect(pageImportViolations(src)).toEqual([
      { file: "client/chat/chatStore.ts", specifier: "../../app/pages" },
      { file: "components/voice/VoiceControls.tsx", specifier: "../../pages/settings/api" },
      { file: "components/voice/VoiceControls.tsx", specifier: "../../app/voice/modes" },
      { file: "pages/chat/ChatPage.tsx", specifier: "../../app/chat/useChatTurn" },
      { file: "pages/chat/parts/Row.tsx", specifier: "/src/app/AppLayout" },
    ]);
  });

  it("finds nothing where there are no pages yet", () => {
    expect(pageImportViolations(sourceTree({ "app/router.tsx": "" }))).toEqual([]);
  });
});
