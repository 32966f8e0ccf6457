# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Orca, Debian's screen reader, in the test's session: a private home and settings folder,
and what it says read from its debug output (no audio is needed)."""

import importlib.util
import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import threading

from zarno_testing.session import ends_with_test, wait_until

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\{.*)?$", re.MULTILINE)

# Newer Orca (48, Debian 13) keeps the descriptions it has generated and drops them all every
# two seconds, saying so in its debug output: a control focused again before that is read with
# the description it had when it was last read, whatever changed since.
DROPPED = "GENERATOR: Clearing cache."


# How Orca logs taking a control's gain of focus from its queue: "[check box | 1] (1,0,"
# (Orca 43), "for [check box: '1' …] … (1, 0," (48 and later). Orca 48 and later log the end of
# each event's handling ("FINISHED"); Orca 43 speaks while handling it.
TAKEN_UP = (r"Dequeued object:state-changed:focused (?:for )?\[{role}(?: \| |: '){name}\b"
            r"[^\n]*\(1, ?0,")


def _keeps_descriptions():
    module = importlib.util.find_spec("orca.generator")
    if module is None or not module.origin:
        return False
    with open(module.origin, encoding="utf-8") as source:
        text = source.read()
    return "CACHED_DESCRIPTION" in text and DROPPED in text


def _only_this_session(home, path):
    """A folder with a pgrep that looks only in the caller's session. Orca declines to start
    while any other Orca of the same user runs on the machine, which its launcher asks pgrep:
    the reader of a developer who runs the suite, or the suite of another release beside this
    one. The test's Orca has a session of its own, so it is the only one there."""
    real = shutil.which("pgrep", path=path)
    if not real:
        raise AssertionError("pgrep (procps), which Orca's launcher runs, is missing")
    folder = os.path.join(home, "bin")
    os.makedirs(folder)
    pgrep = os.path.join(folder, "pgrep")
    with open(pgrep, "w") as script:
        script.write(f'#!/bin/sh\nexec {shlex.quote(real)} --session 0 "$@"\n')
    os.chmod(pgrep, 0o755)
    return folder


class ScreenReader:
    def __init__(self, session):
        self.home = tempfile.TemporaryDirectory(prefix="zarno-orca-")
        home = self.home.name
        path = session.env.get("PATH", os.defpath)
        env = dict(session.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   PATH=_only_this_session(home, path) + os.pathsep + path)
        # Orca writes its debug output through a buffer that a file would keep for kilobytes;
        # to a terminal it writes each line at once. So it writes to a pseudo-terminal here.
        self._master, self._terminal = os.openpty()
        self._output = bytearray()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # Not --replace: there is no other Orca to replace in the test's session, and Orca's
        # launcher then leaves an alarm set that fires two seconds later, in the middle of
        # whatever Orca is doing; on a busy machine that was writing a debug line, and the
        # alarm's own line broke it off (a "reentrant call"), with the focus change it was
        # handling unsaid.
        with open(os.path.join(home, "orca.out"), "w") as out:
            self.process = subprocess.Popen(
                ["orca", "--user-prefs", os.path.join(home, "prefs"),
                 "--debug-file", os.ttyname(self._terminal)],
                env=env, start_new_session=True, preexec_fn=ends_with_test(), stdout=out,
                stderr=subprocess.STDOUT)
        try:
            wait_until(lambda: self.said() or self.process.poll() is not None,
                       "the screen reader to start")
            if not self.said():
                with open(os.path.join(home, "orca.out"), errors="replace") as out:
                    raise AssertionError(f"the screen reader ended at its start "
                                         f"({self.process.returncode}): {out.read().strip()}")
        except AssertionError:
            self.stop()
            raise

    def _read(self):
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self._output += chunk

    def log(self):
        return bytes(self._output).decode(errors="replace").replace("\r\n", "\n")

    def said(self):
        """Everything spoken so far, one utterance an item."""
        return [m.group(1) for m in SPOKEN.finditer(self.log())]

    def wait_said(self, since, *patterns):
        """Waits until an utterance after the first `since` matches every pattern (regular
        expressions, case-insensitive); returns the index after it. On a loaded machine Orca
        has been seen to stall for seconds inside its calls to the application."""
        def found():
            for i, text in enumerate(self.said()[since:], since):
                if all(re.search(p, text, re.IGNORECASE) for p in patterns):
                    return i + 1
            return None
        try:
            return wait_until(found, f"the screen reader to say {patterns}")
        except AssertionError as error:
            raise AssertionError(f"{error}; it said: {self.said()[since:]}") from None

    def wait_focus_handled(self, role, name):
        """Waits until Orca has handled the control's gain of focus. Orca 51 may still be
        starting when the window comes, say the focused control from its start, and handle the
        window's first events later: a key pressed before that has its effect read as the
        control's state, and what the key did is not said."""
        taken = re.compile(TAKEN_UP.format(role=re.escape(role), name=re.escape(name)))

        def handled():
            log = self.log()
            found = taken.search(log)
            return found and ("FINISHED" in log[found.end():]
                              or SPOKEN.search(log, found.end()))
        wait_until(handled, f"the screen reader to handle the focus on {role} {name}")

    def wait_descriptions_dropped(self):
        """Where this Orca keeps the descriptions it has read, waits until it has dropped all
        that it keeps now, so that what it reads next is read afresh from the application."""
        if not _keeps_descriptions():
            return
        mark = len(self.log())
        wait_until(lambda: DROPPED in self.log()[mark:], "the screen reader to drop what it keeps")

    def stop(self, copy_log_to=None):
        """Ends Orca by its process group, and keeps its debug output."""
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()
        os.close(self._terminal)
        self._reader.join(5)
        os.close(self._master)
        if copy_log_to:
            with open(copy_log_to, "w") as out:
                out.write(self.log())
        self.home.cleanup()
