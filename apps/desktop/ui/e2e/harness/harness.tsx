// The real frame with one extra page that always fails, loaded lazily like every page, and the
// command client exposed to the test: served by the test itself on the program's origin, so it
// talks to the real bridge.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot } from "../../src/app/AppRoot";
import { routedPages } from "../../src/app/pages";
import { createAppRouter } from "../../src/app/router";
import { api } from "../../src/client/api";
import { errorCode, errorMessage } from "../../src/client/errors";
import { pickTransport } from "../../src/client/pickTransport";
import { setTransport } from "../../src/client/transport";
import "../../src/styles/index.css";
import { initTexts } from "../../src/texts/i18n";

initTexts();
setTransport(pickTransport());
Object.assign(window, { harness: { api, errorMessage, errorCode } });

const faulty = { route: { path: "/faulty", routeLabel: "Testseite" }, load: () => import("./FaultyPage").then((m) => m.FaultyPage) };
const router = createAppRouter([...routedPages, faulty]);
createRoot(document.getElementById("root") as HTMLElement).render(
  <StrictMode>
    <AppRoot router={router} />
  </StrictMode>,
);
