import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

export interface Served {
  address: string; // http://127.0.0.1:<port>/#token=<token>
  origin: string;
  token: string;
  stop: () => Promise<void>;
}

// `mirevast --serve --port 0` on a throw-away profile, ready once it printed its address.
export async function startServe(): Promise<Served> {
  const binary = process.env.MIREVAST_BINARY;
  if (!binary) throw new Error("MIREVAST_BINARY names the program under test");
  const home = mkdtempSync(join(tmpdir(), "mirevast-e2e-"));
  const child: ChildProcess = spawn(binary, ["--serve", "--port", "0"], {
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_STATE_HOME: join(home, "state"),
    },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  const address = await new Promise<string>((resolve, reject) => {
    createInterface({ input: child.stdout! }).once("line", resolve);
    child.once("exit", (code) => reject(new Error(`mirevast --serve ended with ${code}`)));
  });
  const url = new URL(address);
  return {
    address,
    origin: url.origin,
    token: url.hash.replace("#token=", ""),
    stop: async () => {
      child.kill("SIGTERM");
      await exited;
      rmSync(home, { recursive: true, force: true });
    },
  };
}
