import { spawn } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { createInterface } from "node:readline";

export interface ShopDouble {
  connectTo: string; // for MIREVAST_TEST_CONNECT_TO
  caFile: string; // for MIREVAST_TEST_CA_FILE
  stop: () => Promise<void>;
}

// The stand-alone TLS store (tests/support/shop_admin_server): demo.myshopify.com, app "id"
// with secret "s3", granting "read_orders".
export async function startShopDouble(): Promise<ShopDouble> {
  const binary = process.env.MIREVAST_SHOP_DOUBLE;
  if (!binary) throw new Error("MIREVAST_SHOP_DOUBLE names the store double");
  const child = spawn(binary, [], { stdio: ["ignore", "pipe", "inherit"] });
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  const line = await new Promise<string>((resolve, reject) => {
    createInterface({ input: child.stdout }).once("line", (text) => resolve(text.trim()));
    child.once("exit", (code) => reject(new Error(`mirevast-shop-double ended with ${code}`)));
  });
  const [connectTo, caFile] = line.split(" ");
  return {
    connectTo,
    caFile,
    stop: async () => {
      child.kill("SIGTERM");
      await exited;
    },
  };
}

const fakeBrowser = fileURLToPath(new URL("../../tests/support/fake_browser.py", import.meta.url));

// The environment that makes tests/support/fake_browser.py the default browser of a served
// profile under `home` (GIO reads the desktop entry and mimeapps.list from its XDG folders).
export function fakeBrowserProfile(home: string): Record<string, string> {
  mkdirSync(join(home, "data/applications"), { recursive: true });
  mkdirSync(join(home, "config"), { recursive: true });
  writeFileSync(
    join(home, "data/applications/fake-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=Fake Browser\nExec=python3 ${fakeBrowser} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n`,
  );
  writeFileSync(
    join(home, "config/mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\nx-scheme-handler/https=fake-browser.desktop\n",
  );
  return { XDG_CONFIG_HOME: join(home, "config"), XDG_DATA_DIRS: join(home, "none"), MIREVAST_FAKE_BROWSER: "follow" };
}
