import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

export interface Served {
  address: string; // http://127.0.0.1:<port>/#token=<token>
  pid: number;
  line: string; // the whole printed line
  origin: string;
  token: string;
  home: string; // the throw-away profile: data, state and logs
  invoke: (command: string, args?: Record<string, unknown>) => Promise<{ status: number; body: unknown }>;
  stop: (keepHome?: boolean) => Promise<void>;
}

export interface ServeOptions {
  // The serve arguments after --serve ("--port 0" unless given).
  args?: string[];
  // A profile an earlier start left, kept again by `stop(true)`; else a new one.
  home?: string;
  // Another build of the program (the development one); else MIREVAST_BINARY.
  binary?: string;
}

// `mirevast --serve --port 0` on a throw-away profile, ready once it printed its address; `env`
// is added to the program's environment.
export async function startServe(env: Record<string, string> = {}, options: ServeOptions = {}): Promise<Served> {
  const binary = options.binary ?? process.env.MIREVAST_BINARY;
  if (!binary) throw new Error("MIREVAST_BINARY names the program under test");
  const home = options.home ?? mkdtempSync(join(tmpdir(), "mirevast-e2e-"));
  const child: ChildProcess = spawn(binary, ["--serve", ...(options.args ?? ["--port", "0"])], {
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
  // The line may end with a note after the address.
  const url = new URL(address.split(" ")[0]);
  const token = url.hash.replace("#token=", "");
  return {
    address: url.href,
    line: address,
    pid: child.pid!,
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
    stop: async (keepHome = false) => {
      child.kill("SIGTERM");
      await exited;
      if (!keepHome) rmSync(home, { recursive: true, force: true });
    },
  };
}

// The answer of a command that must succeed; a refusal fails the test with its body.
export async function ok(served: Served, command: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const answer = await served.invoke(command, args);
  if (answer.status !== 200) throw new Error(`${command}: ${JSON.stringify(answer.body)}`);
  return answer.body;
}
