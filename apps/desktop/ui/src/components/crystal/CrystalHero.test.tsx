import { act, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { growthProgress } from "../growthLevels";
import { CrystalHero } from "./CrystalHero";

const support = vi.hoisted(() => ({ available: true, software: true }));
vi.mock("./webgl", async (original) => ({ ...(await original<typeof import("./webgl")>()), webglSupport: () => support }));
vi.mock("./CrystalScene", () => ({ default: () => <canvas data-testid="scene" /> }));

const newProfile = growthProgress(0);
const scene = () => screen.findByTestId("scene");
const still = () => document.querySelector("img.mv-crystal-hero__still");

describe("CrystalHero in a software rasterizer", () => {
  it("shows the new profile's still picture until the first input after it mounted", async () => {
    support.software = true;
    window.dispatchEvent(new Event("pointerdown")); // the click that opened the page
    render(<CrystalHero progress={newProfile} showLabel={false} busy pulse={0.5} />);
    expect(still()).not.toBeNull();
    expect(screen.queryByTestId("scene")).toBeNull();
    act(() => void window.dispatchEvent(new Event("keydown")));
    expect(await scene()).toBeTruthy();
    expect(still()).toBeNull();
  });

  it.each([
    { why: "a level without a picture", software: true, progress: growthProgress(50_000_000) },
    { why: "a hardware rasterizer", software: false, progress: newProfile },
  ])("draws the scene at once for $why", async ({ software, progress }) => {
    support.software = software;
    render(<CrystalHero progress={progress} showLabel={false} />);
    expect(await scene()).toBeTruthy();
    expect(still()).toBeNull();
  });
});
