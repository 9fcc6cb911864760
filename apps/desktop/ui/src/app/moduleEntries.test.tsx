import { render, screen } from "@testing-library/react";
import type { ComponentType } from "react";
import { MemoryRouter } from "react-router";
import { describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../testing/fakeTransport";
import { routedPages } from "./pages";

// The module pages that stand behind an entry splash, with their place among the modules.
const entries: [string, string, string][] = [
  ["/commerce", "001", "Commerce öffnen"],
  ["/trading", "002", "Trading Analytics öffnen"],
  ["/banking", "003", "Banking & Scale öffnen"],
  ["/networking", "004", "Networking öffnen"],
  ["/payouts", "005", "Payouts öffnen"],
];

async function renderPage(path: string) {
  sessionStorage.clear();
  vi.spyOn(console, "error").mockImplementation(() => {});
  installFakeTransport({ get_cloud_session_status: () => ({ cloudEnabled: false, authenticated: false, email: null }) });
  const Page = (await routedPages.find((page) => page.route.path === path)!.load()) as ComponentType;
  render(
    <MemoryRouter>
      <Page />
    </MemoryRouter>,
  );
}

describe("the module pages' entry splashes", () => {
  it.each(entries)("%s shows its splash with the index %s", async (path, index, open) => {
    await renderPage(path);
    expect(await screen.findByText(`MIREVAST · ${index}`)).toBeTruthy();
    expect(screen.getByRole("button", { name: open })).toBeTruthy();
    expect(screen.getAllByRole("listitem")).toHaveLength(3);
  });

  it.each(["/ranking", "/invoices"])("%s opens straight on its content", async (path) => {
    await renderPage(path);
    expect(await screen.findByRole("heading", { level: 1 })).toBeTruthy();
    expect(screen.queryByText(/^MIREVAST · /)).toBeNull();
  });
});
