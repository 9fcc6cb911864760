import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

export interface RelayDouble {
  url: string;
  stop: () => Promise<void>;
}

// The stand-alone loopback relay (tests/support/relay_server), admin key "k1".
export async function startRelayDouble(): Promise<RelayDouble> {
  const binary = process.env.MIREVAST_RELAY_DOUBLE;
  if (!binary) throw new Error("MIREVAST_RELAY_DOUBLE names the loopback relay");
  const child = spawn(binary, [], { stdio: ["ignore", "pipe", "inherit"] });
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  const url = await new Promise<string>((resolve, reject) => {
    createInterface({ input: child.stdout }).once("line", (line) => resolve(line.trim()));
    child.once("exit", (code) => reject(new Error(`mirevast-relay-double ended with ${code}`)));
  });
  return {
    url,
    stop: async () => {
      child.kill("SIGTERM");
      await exited;
    },
  };
}
