import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

export interface Served {
  address: string; // http://127.0.0.1:<port>/#token=<token>
  origin: string;
  token: string;
  home: string; // the throw-away profile: data, state and logs
  invoke: (command: string, args?: Record<string, unknown>) => Promise<{ status: number; body: unknown }>;
  stop: () => Promise<void>;
}

// `mirevast --serve --port 0` on a throw-away profile, ready once it printed its address; `env`
// is added to the program's environment.
export async function startServe(env: Record<string, string> = {}): Promise<Served> {
  const binary = process.env.MIREVAST_BINARY;
  if (!binary) throw new Error("MIREVAST_BINARY names the program under test");
  const home = mkdtempSync(join(tmpdir(), "mirevast-e2e-"));
  const child: ChildProcess = spawn(binary, ["--serve", "--port", "0"], {
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_STATE_HOME: join(home, "state"),
      ...env,
    },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  const address = await new Promise<string>((resolve, reject) => {
    createInterface({ input: child.stdout! }).once("line", resolve);
    child.once("exit", (code) => reject(new Error(`mirevast --serve ended with ${code}`)));
  });
  const url = new URL(address);
  const token = url.hash.replace("#token=", "");
  return {
    address,
    origin: url.origin,
    token,
    home,
    // A command as the page sends it: POST /ipc/<command> with the bearer token.
    invoke: async (command, args = {}) => {
      const response = await fetch(`${url.origin}/ipc/${command}`, {
        method: "POST",
        headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
        body: JSON.stringify(args),
      });
      return { status: response.status, body: await response.json() };
    },
    stop: async () => {
      child.kill("SIGTERM");
      await exited;
      rmSync(home, { recursive: true, force: true });
    },
  };
}

// The answer of a command that must succeed; a refusal fails the test with its body.
export async function ok(served: Served, command: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const answer = await served.invoke(command, args);
  if (answer.status !== 200) throw new Error(`${command}: ${JSON.stringify(answer.body)}`);
  return answer.body;
}
