import { createServer, type IncomingMessage, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { ok, type Served } from "./serve";

export interface OllamaDouble {
  url: string;
  chats: { model: string; messages: { role: string; content: string }[] }[];
  // Read for every request, so a test may change it between turns.
  plan: AnswerPlan;
  // Gone as a server that dies goes, an answer on its way broken off; then back on its port.
  kill: () => Promise<void>;
  revive: () => Promise<void>;
  close: () => Promise<void>;
}

async function bodyOf(request: IncomingMessage): Promise<string> {
  const parts: Buffer[] = [];
  for await (const part of request) parts.push(part as Buffer);
  return Buffer.concat(parts).toString("utf8");
}

export interface AnswerPlan {
  tokens: string[];
  // Pause before each token.
  tokenDelayMs: number;
  // Calls the model proposes after its tokens, as the agent's model sees them.
  toolCalls?: { name: string; arguments: Record<string, unknown> }[];
  // The body ends after the tokens without the closing line: an answer that broke off.
  cutOff?: boolean;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

// A local model server on 127.0.0.1: /api/tags lists `models`, /api/chat records the request
// and streams the planned answer as newline-delimited JSON.
export async function startOllamaDouble(
  models: string[],
  plan: AnswerPlan = { tokens: ["Gern."], tokenDelayMs: 0 },
): Promise<OllamaDouble> {
  const chats: OllamaDouble["chats"] = [];
  const server: Server = createServer(async (request, response) => {
    if (request.method === "GET" && request.url === "/api/tags") {
      response.writeHead(200, { "Content-Type": "application/json" });
      response.end(JSON.stringify({ models: models.map((name) => ({ name, model: name })) }));
      return;
    }
    if (request.method === "POST" && request.url === "/api/chat") {
      chats.push(JSON.parse(await bodyOf(request)));
      response.writeHead(200, { "Content-Type": "application/x-ndjson" });
      for (const token of plan.tokens) {
        if (plan.tokenDelayMs > 0) await sleep(plan.tokenDelayMs);
        if (response.destroyed) return;
        response.write(`${JSON.stringify({ message: { role: "assistant", content: token }, done: false })}\n`);
      }
      if (plan.toolCalls && plan.toolCalls.length > 0) {
        const calls = plan.toolCalls.map((call) => ({ function: { name: call.name, arguments: call.arguments } }));
        response.write(`${JSON.stringify({ message: { role: "assistant", content: "", tool_calls: calls }, done: false })}\n`);
      }
      // The last token stands alone for a moment too before the answer is complete.
      if (plan.tokenDelayMs > 0) await sleep(plan.tokenDelayMs);
      if (response.destroyed) return;
      if (plan.cutOff) {
        response.end();
        return;
      }
      response.end(`${JSON.stringify({ done: true, prompt_eval_count: 1, eval_count: plan.tokens.length })}\n`);
      return;
    }
    response.writeHead(404).end();
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  const close = () => new Promise<void>((resolve) => server.close(() => resolve()));
  return {
    url: `http://127.0.0.1:${port}`,
    chats,
    plan,
    kill: () => {
      const closed = close();
      server.closeAllConnections();
      return closed;
    },
    revive: () => new Promise<void>((resolve) => server.listen(port, "127.0.0.1", resolve)),
    close,
  };
}

// The served program answers with the local model server's `model`.
export async function answerWithLocalModel(served: Served, model: string): Promise<void> {
  const settings = await ok(served, "get_provider_settings");
  await ok(served, "save_provider_settings", { settings: { ...(settings as object), activeProvider: "ollama", ollamaModel: model } });
}
