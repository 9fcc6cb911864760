import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot } from "./app/AppRoot";
import { followTypedSecrets } from "./app/errors/typedSecrets";
import { followPageVisibility } from "./app/pageVisibility";
import { createAppRouter } from "./app/router";
import { followKeyringState } from "./client/keyringState";
import { pickTransport } from "./client/pickTransport";
import { followAccount } from "./client/sessionStore";
import { setTransport } from "./client/transport";
import "./styles/index.css";
import { initTexts } from "./texts/i18n";

initTexts();
setTransport(pickTransport());
followAccount();
followKeyringState();
followPageVisibility();
followTypedSecrets();

createRoot(document.getElementById("root") as HTMLElement).render(
  <StrictMode>
    <AppRoot router={createAppRouter()} />
  </StrictMode>,
);
