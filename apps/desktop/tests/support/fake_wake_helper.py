#!/usr/bin/env python3
# A stand-in for the wake-word helper. It keeps its pid, its arguments and every line it reads
# in the model folder (its first argument), says {"type":"ready"} unless the file "first" there
# holds another first output, and prints what a test writes into the file "say" as its own
# output, so a test decides when a wake word is "heard". With a file "stderr" it writes that to
# its error output and ends at once. It ends when its input ends.
import os
import sys
import threading
import time

folder = sys.argv[1]


def path(name):
    return os.path.join(folder, name)


def out(data):
    sys.stdout.buffer.write(data)
    sys.stdout.buffer.flush()


with open(path("helper-pid"), "w") as f:
    f.write(str(os.getpid()))
with open(path("helper-argv"), "w") as f:
    f.write("\n".join(sys.argv[1:]))

if os.path.exists(path("stderr")):
    with open(path("stderr"), "rb") as f:
        sys.stderr.buffer.write(f.read())
    sys.exit(0)

if os.path.exists(path("first")):
    with open(path("first"), "rb") as f:
        out(f.read())
else:
    out(b'{"type":"ready"}\n')


def relay_said():
    while True:
        try:
            with open(path("say"), "rb") as f:
                said = f.read()
            os.remove(path("say"))
            out(said)
        except FileNotFoundError:
            pass
        time.sleep(0.01)


threading.Thread(target=relay_said, daemon=True).start()

with open(path("helper-stdin"), "ab", buffering=0) as log:
    for line in sys.stdin.buffer:
        log.write(line)
        if line.strip() == b'{"type":"shutdown"}':
            break
