import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { pickTransport } from "./client/pickTransport";
import { setTransport } from "./client/transport";
import { AppRoot } from "./app/AppRoot";
import { followPageVisibility } from "./app/pageVisibility";
import { createAppRouter } from "./app/router";
import { followAccount } from "./client/sessionStore";
import "./styles/index.css";
import { initTexts } from "./texts/i18n";

initTexts();
setTransport(pickTransport());
followAccount();
followPageVisibility();

createRoot(document.getElementById("root") as HTMLElement).render(
  <StrictMode>
    <AppRoot router={createAppRouter()} />
  </StrictMode>,
);
