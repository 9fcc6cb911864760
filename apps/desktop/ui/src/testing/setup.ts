import { cleanup, configure } from "@testing-library/react";
import { afterEach, beforeEach } from "vitest";
import type { ModuleAccent } from "../components/moduleColours";
import { entryDots, markEntrySeen } from "../components/workspace/moduleEntry";
import "./setupTexts";

// A loaded test machine can take longer than the default second to render a lazy section;
// a wait that succeeds ends as soon as the element is there.
configure({ asyncUtilTimeout: 5000 });
// jsdom draws nothing; views that draw on a canvas get no context, as when it is unavailable.
if (typeof HTMLCanvasElement !== "undefined") {
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
}
// A module page's entry splash stands before it once a run; suites about the page pass it by,
// as the splash's own tests do not.
beforeEach(() => (Object.keys(entryDots) as ModuleAccent[]).forEach(markEntrySeen));
afterEach(cleanup);
