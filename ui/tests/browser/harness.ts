// A real `tessary serve` and Chromium for the tests of one file: started before them, stopped
// after them.
import { afterAll, beforeAll } from "vitest";
import type { Browser } from "playwright-core";
import { launchBrowser } from "./browser";
import { startService, type Service } from "./service";

export interface Running {
  service: Service;
  browser: Browser;
}

export function serviceAndBrowser(): Running {
  const running = {} as Running;
  beforeAll(async () => {
    running.service = await startService();
    running.browser = await launchBrowser();
  });
  afterAll(async () => {
    await running.browser?.close();
    await running.service?.stop();
  });
  return running;
}
