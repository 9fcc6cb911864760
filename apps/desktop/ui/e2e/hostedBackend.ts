import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { ok, type Served } from "./serve";

export interface HostedBackend {
  url: string;
  publishableKey: string;
  // Off the network (its port closed) and back on the same port, with what it holds unchanged.
  goAway: () => Promise<void>;
  comeBack: () => Promise<void>;
  stop: () => Promise<void>;
}

// The stand-alone loopback backend (tests/support/hosted) with a seed written to `folder`.
export async function startHostedBackend(folder: string, seed: object): Promise<HostedBackend> {
  const binary = process.env.MIREVAST_HOSTED_BACKEND;
  if (!binary) throw new Error("MIREVAST_HOSTED_BACKEND names the loopback hosted backend");
  const seedFile = join(folder, "hosted-seed.json");
  writeFileSync(seedFile, JSON.stringify(seed));
  const child = spawn(binary, ["--seed", seedFile], { stdio: ["ignore", "pipe", "inherit"] });
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  // Each line it prints, in turn, to whoever waits for the next one.
  const lines: string[] = [];
  const waiting: { resolve: (line: string) => void; reject: (error: Error) => void }[] = [];
  let ended: Error | null = null;
  createInterface({ input: child.stdout }).on("line", (line) => {
    const next = waiting.shift();
    if (next) next.resolve(line.trim());
    else lines.push(line.trim());
  });
  child.once("exit", (code) => {
    ended = new Error(`mirevast-hosted-backend ended with ${code}`);
    for (const next of waiting.splice(0)) next.reject(ended);
  });
  const nextLine = () =>
    new Promise<string>((resolve, reject) => {
      const line = lines.shift();
      if (line !== undefined) resolve(line);
      else if (ended) reject(ended);
      else waiting.push({ resolve, reject });
    });
  const url = await nextLine();
  const publishableKey = await nextLine();
  const signal = async (name: NodeJS.Signals, done: string) => {
    child.kill(name);
    const line = await nextLine();
    if (line !== done) throw new Error(`mirevast-hosted-backend said ${line} instead of ${done}`);
  };
  return {
    url,
    publishableKey,
    goAway: () => signal("SIGUSR1", "away"),
    comeBack: () => signal("SIGUSR2", "back"),
    stop: async () => {
      child.kill("SIGTERM");
      await exited;
    },
  };
}

// The served program signed in to the backend as the user, the cloud switched on; answers an
// access token of the user's own, for reading what the backend holds as the user sees it.
export async function signInServed(served: Served, hosted: HostedBackend, user: { email: string; password: string }): Promise<string> {
  await ok(served, "save_cloud_settings", {
    cloudSettings: { enabled: true, supabaseUrl: hosted.url, supabaseAnonKey: hosted.publishableKey, functionsBaseUrl: `${hosted.url}/functions/v1` },
  });
  await ok(served, "cloud_login", user);
  const signIn = await fetch(`${hosted.url}/auth/v1/token?grant_type=password`, {
    method: "POST",
    headers: { apikey: hosted.publishableKey, "Content-Type": "application/json" },
    body: JSON.stringify(user),
  });
  return ((await signIn.json()) as { access_token: string }).access_token;
}
