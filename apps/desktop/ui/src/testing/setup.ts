import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";
import { initTexts } from "../texts/i18n";

initTexts();
// A loaded test machine can take longer than the default second to render a lazy section;
// a wait that succeeds ends as soon as the element is there.
configure({ asyncUtilTimeout: 5000 });
// jsdom draws nothing; views that draw on a canvas get no context, as when it is unavailable.
if (typeof HTMLCanvasElement !== "undefined") {
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
}
afterEach(cleanup);
