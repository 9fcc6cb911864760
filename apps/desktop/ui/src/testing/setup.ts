import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";
import { initTexts } from "../texts/i18n";

initTexts();
// jsdom draws nothing; views that draw on a canvas get no context, as when it is unavailable.
if (typeof HTMLCanvasElement !== "undefined") {
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
}
afterEach(cleanup);
