import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";
import { initTexts } from "../texts/i18n";

initTexts();
afterEach(cleanup);
