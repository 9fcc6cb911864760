import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { ok, type Served } from "./serve";

export interface HostedBackend {
  url: string;
  publishableKey: string;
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
  const [url, publishableKey] = await new Promise<string[]>((resolve, reject) => {
    const lines: string[] = [];
    createInterface({ input: child.stdout }).on("line", (line) => {
      lines.push(line.trim());
      if (lines.length === 2) resolve(lines);
    });
    child.once("exit", (code) => reject(new Error(`mirevast-hosted-backend ended with ${code}`)));
  });
  return {
    url,
    publishableKey,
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
