import { useCallback, useEffect, useRef, useState } from "react";
import { settingsApi, type MicrophoneTestMessage } from "../api";

export type MicrophoneTestFailure = "notFound" | "noAudioService" | "openFailed" | { text: string };

const failures: Record<string, MicrophoneTestFailure> = { no_microphone: "notFound", no_audio_service: "noAudioService" };

// The microphone test of the input card: a level in percent while it runs, and why it ended
// when it failed. Stopping it, or leaving the page, ends the back end's test.
export function useMicrophoneTest() {
  const [running, setRunning] = useState(false);
  const [percent, setPercent] = useState(0);
  const [failure, setFailure] = useState<MicrophoneTestFailure | null>(null);
  const runningRef = useRef(false);
  const latest = useRef(0); // the test the messages must belong to

  const finish = useCallback(() => {
    runningRef.current = false;
    setRunning(false);
    setPercent(0);
  }, []);

  const start = useCallback(
    (deviceName: string | null) => {
      const test = ++latest.current;
      runningRef.current = true;
      setRunning(true);
      setFailure(null);
      const onMessage = (message: MicrophoneTestMessage) => {
        if (test !== latest.current || !runningRef.current) return;
        if (message.type === "level") setPercent(Math.min(100, message.value * 100));
        if (message.type === "error") {
          setFailure(failures[message.kind] ?? "openFailed");
          finish();
        }
      };
      settingsApi.startMicrophoneTest(deviceName, onMessage).then(
        () => test === latest.current && finish(),
        (rejected: unknown) => {
          if (test !== latest.current) return;
          setFailure(typeof rejected === "string" ? { text: rejected } : "openFailed");
          finish();
        },
      );
    },
    [finish],
  );

  const stop = useCallback(() => {
    latest.current += 1;
    void settingsApi.cancelListening().catch(() => undefined);
    finish();
  }, [finish]);

  useEffect(
    () => () => {
      if (runningRef.current) void settingsApi.cancelListening().catch(() => undefined);
    },
    [],
  );

  return { running, percent, failure, start, stop };
}
