#!/usr/bin/env python3
"""Runs a test program whose Java VM checks JNI calls (-Xcheck:jni) and fails it when the VM
reports a fault of ours. The JDK's own font code makes calls that the check reports as well
(its warnings name a sun.* or java.* method first); those reports are dropped. Local references
piling up in a native frame ("JNI local refs") always count as ours.

Usage: check_jni.py PROGRAM [ARGS...]
"""
import subprocess
import sys

MARKERS = ("WARNING in native method", "FATAL ERROR in native method")
JDK_FRAMES = ("\tat sun.", "\tat java.", "\tat jdk.")


def main():
    process = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, errors="replace")
    ours = 0
    dropped = 0
    pending = None  # a marker line waiting for the line that tells whose it is
    skipping = False
    for line in process.stdout:
        if pending is not None:
            if line.startswith(JDK_FRAMES):
                dropped += 1
                skipping = True
            else:
                ours += 1
                sys.stdout.write(pending)
                sys.stdout.write(line)
            pending = None
            continue
        if line.startswith(MARKERS):
            pending = line
            continue
        if line.startswith("WARNING: JNI local refs"):
            # references left behind in a native frame: always ours
            ours += 1
        if skipping:
            # the JDK report's stack: indented frames
            if line.startswith("\t"):
                continue
            skipping = False
        sys.stdout.write(line)
    code = process.wait()
    if dropped:
        print(f"check_jni: {dropped} reports about the JDK's own code dropped")
    if ours:
        print(f"check_jni: {ours} reports about our JNI calls")
        return 1
    return code


if __name__ == "__main__":
    sys.exit(main())
