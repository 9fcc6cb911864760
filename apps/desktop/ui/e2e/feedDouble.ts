import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

export interface FeedDouble {
  url: string; // the feed's https address
  caFile: string; // its authority, for MIREVAST_TEST_CA_FILE
  stop: () => Promise<void>;
}

// The stand-alone TLS calendar feed (tests/support/feed_server), three events in the coming days.
export async function startFeedDouble(): Promise<FeedDouble> {
  const binary = process.env.MIREVAST_FEED_DOUBLE;
  if (!binary) throw new Error("MIREVAST_FEED_DOUBLE names the feed double");
  const child = spawn(binary, [], { stdio: ["ignore", "pipe", "inherit"] });
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  const line = await new Promise<string>((resolve, reject) => {
    createInterface({ input: child.stdout }).once("line", (text) => resolve(text.trim()));
    child.once("exit", (code) => reject(new Error(`mirevast-feed-double ended with ${code}`)));
  });
  const [url, caFile] = line.split(" ");
  return {
    url,
    caFile,
    stop: async () => {
      child.kill("SIGTERM");
      await exited;
    },
  };
}
