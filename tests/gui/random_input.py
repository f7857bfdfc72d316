#!/usr/bin/env python3
# The whole desktop program under random input: a seeded driver sends clicks, drags, key presses, typed text and
# window closes to every window, menu, panel, pop-up and file dialog of dalvenor for a set time, and checks between
# bursts that the program still answers, that it wrote no sanitizer report and that the files it was given are
# whole. Any crash, hang, report or lost file fails the run and prints the seed and the last events.
#
# A given file counts as lost when it is deleted, or changed in a burst where no question box (the toolkit's
# "replace?" question included, or a window that came and went between two looks) was answered, or changed into
# something that is not a whole file of its kind.
# A file replaced after such an answer is the user's choice and becomes the new reference.
#
# Usage: random_input.py --program PATH --source DIR --work DIR [--seconds N] [--seed N] [--keep-going]
# [--replay EVENTS_LOG] (or RANDOM_INPUT_SECONDS / RANDOM_INPUT_SEED / RANDOM_INPUT_KEEP_GOING=1), with DISPLAY
# naming a display of at least 1024x768.
import argparse
import ast
import collections
import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwire  # noqa: E402

DEFAULT_SEED = 20240611
HANG_SECONDS = 90  # no answer for this long is a hang: long enough for a machine busy with other work
START_SECONDS = 120  # the main window and the Camera panel come within this long of a start
QUIT_SECONDS = 120  # the program ends within this long of being closed
SHOWN_EVENTS = 50
SCRATCH_LIMIT = 1500 * 1024 * 1024  # files the program made are pruned above this

# What counts as a sanitizer report or a toolkit assertion in the program's standard error.
REPORT_MARKS = ("ERROR: AddressSanitizer", "AddressSanitizer:DEADLYSIGNAL", "runtime error:",
                "ERROR: LeakSanitizer", "UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer",
                "ERROR: ThreadSanitizer")
# An assertion of the toolkit: "file.cpp(123): assert "cond" failed in Function(): message".
ASSERT_MARK = re.compile(r'assert "[^\n]*" failed in ')
# The program's report of an abnormal end, and its line naming what was running.
END_MARK = "dalvenor: ends abnormally: "
RUNNING_MARK = re.compile(r"^\s*dalvenor: running( where the exception was thrown)?: ")
# Noted but not a fault: warnings of the toolkit about itself.
WARNING_MARKS = ("-CRITICAL **", "-WARNING **", "Gtk-Message", "In pixman_")
WARNING_STAMP = re.compile(r"^:?\s*\d+:\d+:\d+\.\d+:\s*")  # the time a warning carries, left out to count alike ones

# Names typed into file dialogs: the given files, new names of each kind, and awkward ones. None holds "/", "~"
# or starts with ".", so that a typed name never leaves the scratch folder.
FILE_NAMES = [
    "valley.d4s", "given.tga", "given.jpg", "given.bmp", "given.pcx", "small.scr", "scheme.scm",
    "new.d4s", "new.dem", "out.tga", "out.jpg", "out.bmp", "out.pcx", "colors.scm", "path.scr", "movie.avi",
    "clip.flc", "elev.txt", "mesh.dxf", "raw.bin", "DEM", "Script", "TGA", "nothing.d4s", "x", "a b c.tga",
    "\u00e4\u00f6\u00fc\u00df.tga", "UPPER.TGA", "name with.many.dots.jpg", "n" * 120 + ".tga", "z" * 300,
    "con", "*.tga", "?", "new",
]
# Texts typed into fields and value boxes.
FIELD_TEXTS = ["0", "1", "5", "50", "12.5", "-3", "-0.5", "100", "255", "256", "1000", "99999", "2147483648",
               "-2147483649", "1e9", "abc", "3.14159", "7", "45", "-90", "180", "360", " ", "12 34", "0.0001"]
PLAIN_KEYS = (["F%d" % i for i in range(1, 11)] +
              ["Up", "Down", "Left", "Right", "Escape", "Return", "Tab", "shift+Tab", "BackSpace", "Delete",
               "Home", "End", "Prior", "Next", "Insert", "space", "period", "minus", "plus", "comma",
               "KP_Add", "KP_Subtract", "KP_Multiply", "KP_Divide", "KP_Enter", "Escape", "Escape", "Return"] +
              [str(d) for d in range(10)] + [chr(c) for c in range(ord("a"), ord("z") + 1)] +
              ["shift+" + chr(c) for c in range(ord("a"), ord("z") + 1, 3)] +
              ["ctrl+" + chr(c) for c in range(ord("a"), ord("z") + 1, 2)] + ["shift+Up", "ctrl+Left"] +
              # The main window's reshaping keys that take a shifted character: % ^ E.
              ["percent", "asciicircum", "E"])
# Keys that do not move a file dialog out of its folder, delete, rename or open a context menu there.
SAFE_DIALOG_KEYS = ["Tab", "shift+Tab", "Return", "Escape", "Up", "Down", "Home", "End", "Prior", "Next",
                    "space", "ctrl+h", "Escape", "Return", "Tab"]
QUESTION_KEYS = ["Return", "Escape", "Tab", "shift+Tab", "space", "Left", "Right", "Return", "KP_Enter"]
MENU_KEYS = ["Up", "Down", "Left", "Right", "Return", "Escape", "Down", "Down", "Right", "space"]

# The panels and fixed windows of the program by title.
FIXED_NAMES = {"Dalvenor": "main", "Select": "select", "Topo": "topo", "Preview": "preview"}
PANEL_NAMES = {"Camera", "Light", "Sky", "Terrain", "Water", "Tree", "Texture", "Manipulation", "Creation",
               "Placement", "Image", "VR Control", "Path", "Animation"}
MODAL_KINDS = ("filedialog", "confirm", "question", "value", "dialog")
# Centres of the Select window's tools (ids 2, 3, 4 to 17, 19 and 20), from the top.
TOOL_Y = [22, 54] + [104 + (i * 349) // 10 for i in range(14)] + [622, 684]


REPORT_FILE = None


def log(*parts):
    print(*parts, flush=True)
    if REPORT_FILE:
        print(*parts, file=REPORT_FILE, flush=True)


def sha(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


class Fault(Exception):
    def __init__(self, kind, detail):
        super().__init__(kind)
        self.kind = kind
        self.detail = detail
        self.path = None  # a file the fault left, which a long campaign removes before it goes on


class Driver:
    def __init__(self, args):
        self.args = args
        self.seed = args.seed
        self.rng = random.Random(args.seed)
        self.work = os.path.realpath(args.work)  # as the mount table names it
        self.scratch = os.path.join(self.work, "scratch")
        self.home = os.path.join(self.work, "home")
        self.tmp = os.path.join(self.work, "tmp")
        self.bin = os.path.join(self.work, "bin")
        self.pristine = os.path.join(self.work, "given")
        self.pristine_digest = {}
        self.faults = []
        self.quitting = False
        self.seen = set()
        self.menu_since = {}
        self.left_alone = set()
        self.program = os.path.abspath(args.program)
        self.source = os.path.abspath(args.source)
        self.artifacts = os.environ.get("DALVENOR_TEST_ARTIFACTS") or self.work
        self.x = None
        self.proc = None
        self.err_path = None
        self.err_seen = 0
        self.starts = 0
        self.started_at = 0.0
        self.quick_ends = 0
        self.normal_exits = 0
        self.events = collections.deque(maxlen=SHOWN_EVENTS)
        self.event_log = None
        self.counts = collections.Counter()
        self.warnings = collections.Counter()
        self.given = {}  # relative path -> sha256
        self.replaced = []
        self.answered_box = False
        self.pings = 0
        self.slow_pings = 0
        self.max_ping = 0.0
        self.sandbox = None
        self.t0 = time.monotonic()
        self.windows = []

    # ------------------------------------------------------------------ the scratch folder
    def prepare(self):
        for d in (self.scratch, self.home, self.tmp, self.bin, self.artifacts):
            os.makedirs(d, exist_ok=True)
        os.symlink(self.program, os.path.join(self.scratch, "dalvenor"))
        program_dir = os.path.dirname(os.path.realpath(self.program))
        # What ships beside the program: the quality presets and the help page.
        for name in ("iq", "README.md"):
            for base in (program_dir, self.source):
                src = os.path.join(base, name)
                if os.path.exists(src):
                    if os.path.isdir(src):
                        shutil.copytree(src, os.path.join(self.scratch, name))
                    else:
                        shutil.copy(src, self.scratch)
                    break
        # Opening help pages and web sites goes to a stand-in that only notes the request.
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\necho "$@" >> "%s/opened.txt"\n' % self.tmp)
        os.chmod(opener, 0o755)

        src = self.source
        copies = [
            ("examples/valley.d4s", "valley.d4s"), ("examples/valley.d4s", "DEM/valley.d4s"),
            ("fuzz/corpus/fuzz_landscape/session_18.d4s", "DEM/session_18.d4s"),
            ("fuzz/corpus/fuzz_landscape/elevations_18.dl4", "DEM/elevations_18.dl4"),
            ("fuzz/corpus/fuzz_old_landscape/block_18.dem", "DEM/block_18.dem"),
            ("fuzz/corpus/fuzz_old_landscape/block_10x7.dem", "block_10x7.dem"),
            ("fuzz/corpus/fuzz_scheme/scheme.d4s", "SCHEME/scheme.scm"),
            ("fuzz/corpus/fuzz_scheme/scheme.d4s", "scheme.scm"),
            ("fuzz/corpus/fuzz_targa/rgba32_6x5.tga", "TGA/rgba32_6x5.tga"),
            ("fuzz/corpus/fuzz_targa/rle24_12x9.tga", "rle24_12x9.tga"),
            ("fuzz/corpus/fuzz_jpeg/progressive_16x12.jpg", "JPG/progressive_16x12.jpg"),
            ("fuzz/corpus/fuzz_pcx/palette_12x9.pcx", "PCX/palette_12x9.pcx"),
            ("fuzz/corpus/fuzz_bmp/rgb24_12x9.bmp", "BMP/rgb24_12x9.bmp"),
            ("fuzz/corpus/fuzz_cloud_pattern/pattern.cld", "CLOUD/pattern.cld"),
            ("fuzz/corpus/fuzz_raw_elevations/small.raw", "small.raw"),
            ("fuzz/corpus/fuzz_surface_features/road.txt", "road.txt"),
            ("tests/gui/small_scene.scr", "Script/small_scene.scr"),
            ("tests/gui/small_scene.scr", "small_scene.scr"),
            ("tests/gui/render_only.scr", "Script/render_only.scr"),
            ("tests/gui/pause_exit.scr", "Script/pause_exit.scr"),
            ("tests/gui/small_flight.scr", "Script/small_flight.scr"),
            ("fuzz/corpus/fuzz_script/keyframes.scr", "Script/keyframes.scr"),
            ("fuzz/corpus/fuzz_script/settings.scr", "settings.scr"),
        ]
        for rel_src, rel_dst in copies:
            s = os.path.join(src, rel_src)
            if not os.path.exists(s):
                continue
            d = os.path.join(self.scratch, rel_dst)
            os.makedirs(os.path.dirname(d), exist_ok=True)
            shutil.copy(s, d)
        with open(os.path.join(self.scratch, "small.scr"), "w") as f:
            f.write("Dalve Script File\n"
                    "  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)\n"
                    "Rem A small scene to render.\n"
                    "IslandModeOn\nFractalRoughness 60\nGenerateFractal 99\nImageSize 160 120\n"
                    "SunAzimuth 135\nSunDeclination 20\nRender\n")
        # Pictures made by the program itself, of every kind it reads.
        maker = os.path.join(self.tmp, "make_given.scr")
        with open(maker, "w") as f:
            f.write("Dalve Script File\n"
                    "  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)\n"
                    "IslandModeOff\nFractalRoughness 100\nFeatureSize4\nGenerateFractal 7\nImageSize 96 72\n"
                    "CameraXYZ 3840 -1500 1200\nTargetXYZ 3840 5000 500\nAutoSaveOff\nRender\n"
                    "SaveTarga given.tga\nSaveBMP given.bmp\nSaveJPG given.jpg\nSavePCX given.pcx\n")
        env = self.program_env()
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        r = subprocess.run([os.path.join(self.scratch, "dalvenor"), "-b", maker], cwd=self.scratch, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
        for name in ("given.tga", "given.bmp", "given.jpg", "given.pcx"):
            if not os.path.exists(os.path.join(self.scratch, name)):
                raise Fault("set-up", "the program did not make %s (status %d): %s" %
                            (name, r.returncode, r.stderr.decode(errors="replace")[-2000:]))
        for kind in ("tga", "jpg", "pcx"):
            shutil.copy(os.path.join(self.scratch, "given." + kind), os.path.join(self.scratch, kind.upper()))
        for dirpath, _, files in os.walk(self.scratch):
            for name in files:
                path = os.path.join(dirpath, name)
                if os.path.islink(path):
                    continue
                self.given[os.path.relpath(path, self.scratch)] = sha(path)
        self.pristine_digest = dict(self.given)
        shutil.copytree(self.scratch, self.pristine, symlinks=True)
        self.event_log = open(os.path.join(self.work, "events.log"), "w")

    def program_env(self):
        env = dict(os.environ)
        env["HOME"] = self.home
        env["TMPDIR"] = self.tmp
        env["XDG_RUNTIME_DIR"] = self.tmp
        env["PATH"] = self.bin + os.pathsep + env.get("PATH", "/usr/bin:/bin")
        env["GSETTINGS_BACKEND"] = "memory"
        env["NO_AT_BRIDGE"] = "1"
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        return env

    # ------------------------------------------------------------------ the read-only sandbox
    def sandbox_prefix(self):
        """A command prefix that runs the program with every folder read-only but its own, when the system lets
        it; the random dialogs can then write nowhere else. None when it cannot be had."""
        script = ('set -e; for d in "$RI_SCRATCH" "$RI_HOME" "$RI_TMP"; do mount --bind "$d" "$d"; done; '
                  'awk \'{print $5}\' /proc/self/mountinfo | while read -r m; do '
                  'case "$m" in /proc|/proc/*|/sys|/sys/*|/dev|/dev/pts|/dev/mqueue) continue;; esac; '
                  'case "$m" in "$RI_SCRATCH"|"$RI_HOME"|"$RI_TMP") continue;; esac; '
                  'mount -o remount,bind,ro "$m" 2>/dev/null || true; done; exec "$@"')
        for prefix in (["unshare", "-m", "--propagation", "private"],
                       ["unshare", "-r", "-m", "--propagation", "private"]):
            cmd = prefix + ["sh", "-c", script, "sandbox"]
            probe = os.path.join(self.work, "sandbox-probe")
            test = ('touch "$RI_SCRATCH/.probe" && rm "$RI_SCRATCH/.probe" && '
                    '! touch "%s" 2>/dev/null' % probe)
            env = dict(os.environ, RI_SCRATCH=self.scratch, RI_HOME=self.home, RI_TMP=self.tmp)
            try:
                r = subprocess.run(cmd + ["sh", "-c", test], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, timeout=30)
            except (OSError, subprocess.TimeoutExpired):
                continue
            written = os.path.exists(probe)
            if written:
                os.remove(probe)
            if r.returncode == 0 and not written:
                return cmd
        return None

    # ------------------------------------------------------------------ the program
    def start(self):
        self.starts += 1
        self.err_path = os.path.join(self.work, "program-%d.err" % self.starts)
        self.err_seen = 0
        env = self.program_env()
        env.update(RI_SCRATCH=self.scratch, RI_HOME=self.home, RI_TMP=self.tmp)
        cmd = [os.path.join(self.scratch, "dalvenor")]
        if self.sandbox:
            cmd = self.sandbox + cmd
        with open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen(cmd, cwd=self.scratch, env=env, stdin=subprocess.DEVNULL,
                                         stdout=err, stderr=err, start_new_session=True)
        self.started_at = time.monotonic()
        self.counts["events_at_start"] = self.event_count()
        self.note("start #%d (pid %d)" % (self.starts, self.proc.pid))
        end = time.monotonic() + START_SECONDS
        while time.monotonic() < end:
            self.check_process()
            self.refresh()
            if any(w.kind == "main" for w in self.windows) and any(w.name == "Camera" for w in self.windows):
                self.answered_box = False  # the windows of the start came and went: no question was answered
                return
            time.sleep(0.3)
        raise Fault("hang", "the program showed no main window and Camera panel within %d s of its start" %
                    START_SECONDS)

    def check_process(self):
        """Raises a fault for an abnormal end; restarts the program after a normal one."""
        self.scan_errors()
        status = self.proc.poll()
        if status is None:
            state = self.process_state()
            if state == "T":
                raise Fault("hang", "the program is stopped (process state T)")
            return
        if status == 0:
            if self.quitting:
                return
            self.normal_exits += 1
            if time.monotonic() - self.started_at < 5 and self.counts["events_at_start"] == self.event_count():
                self.quick_ends += 1
                if self.quick_ends > 3:
                    raise Fault("start-up", "the program ends on its own right after each start")
            else:
                self.quick_ends = 0
            self.note("the program ended normally (status 0): restarted")
            self.check_files()
            self.start()
            return
        raise Fault("crash", "the program ended with %s\n%s" % (self.how_it_ended(status), self.error_end()))

    @staticmethod
    def how_it_ended(status):
        return ("signal %s" % signal.Signals(-status).name) if status < 0 else "status %d" % status

    def error_end(self, lines=80):
        """The end of the standard error of the program's last start: the program's own report of an abnormal end
        (what happened and what it was running) and what came before it."""
        try:
            with open(self.err_path, "rb") as f:
                text = f.read().decode("utf-8", "replace")
        except OSError:
            return "(its standard error %s cannot be read)" % self.err_path
        tail = text.splitlines()[-lines:]
        return "The end of its standard error (%s):\n%s" % (
            self.err_path, "\n".join("  " + ln for ln in tail) if tail else "  (empty)")

    def process_state(self):
        try:
            with open("/proc/%d/stat" % self.proc.pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0]
        except (OSError, IndexError):
            return "?"

    def scan_errors(self):
        try:
            with open(self.err_path, "rb") as f:
                f.seek(self.err_seen)
                data = f.read()
        except OSError:
            return
        # Only whole lines: a report being written is read on the next scan.
        cut = data.rfind(b"\n") + 1
        if not cut:
            return
        self.err_seen += cut
        text = data[:cut].decode("utf-8", "replace")
        for line in text.splitlines():
            for mark in WARNING_MARKS:
                if mark in line:
                    self.warnings[WARNING_STAMP.sub("", line.split("**", 1)[-1].strip())[:120]] += 1
        for mark in REPORT_MARKS:
            if mark in text:
                self.wait_error_written()  # the rest of the report
                raise Fault("sanitizer report", self.error_excerpt(mark))
        m = ASSERT_MARK.search(text)
        if m:
            raise Fault("toolkit assertion", self.error_excerpt(m.group(0)))

    def wait_error_written(self):
        """Waits until the standard error of the program has stopped growing for a second (a report being written
        is whole then), up to 60 s."""
        end = time.monotonic() + 60
        size = -1
        while time.monotonic() < end:
            try:
                now = os.path.getsize(self.err_path)
            except OSError:
                return
            if now == size:
                return
            size = now
            time.sleep(1.0)

    def error_excerpt(self, mark):
        with open(self.err_path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        at = text.find(mark)
        start = text.rfind("\n", 0, max(0, at - 400)) + 1 if at >= 0 else max(0, len(text) - 6000)
        return text[start:start + 8000]

    # ------------------------------------------------------------------ the windows
    def refresh(self):
        try:
            mapped = self.x.take_mapped()  # before the look, so that a window mapped after it is not counted
            wins = self.x.windows()
        except xwire.XError as e:
            raise Fault("display", str(e))
        by_id = {w.id: w for w in wins}
        # A window that came and went between two looks may have been a question the last input answered before
        # the driver saw it (a "replace?" box that a key aimed at the file dialog, which had just closed, met).
        fleeting = mapped - {w.id for w in self.windows} - set(by_id)
        if fleeting and self.event_count():
            self.answered_box = True
            self.note("%d window(s) came and went unseen: counted as a question answered" % len(fleeting))
        now = time.monotonic()
        for w in wins:
            w.kind = self.classify(w, by_id)
            if w.kind == "menu":
                # A menu open for long is no menu (or a stuck one): the driver stops aiming at it.
                since = self.menu_since.setdefault(w.id, now)
                if now - since > 30:
                    if w.id not in self.left_alone:
                        self.left_alone.add(w.id)
                        self.note("the override window %r stays open: left alone" % w)
                    w.kind = "passive"
            if w.kind not in ("menu", "passive", "render"):  # the render window title follows the progress
                self.seen.add("%s %r" % (w.kind, w.name))
        self.windows = wins

    @staticmethod
    def classify(w, by_id):
        if w.override:
            # Menus, drop-down lists and the like; tooltips and drag icons are left alone.
            passive = {"_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_DND", "_NET_WM_WINDOW_TYPE_NOTIFICATION"}
            if passive & set(w.types) or w.width < 8 or w.height < 8:
                return "passive"
            return "menu"
        if w.role == "GtkFileChooserDialog":
            return "filedialog"
        parent = by_id.get(w.transient_for)
        if parent is not None and parent.role == "GtkFileChooserDialog":
            return "confirm"
        is_dialog = "_NET_WM_WINDOW_TYPE_DIALOG" in w.types
        if w.name == "Enter Value":
            return "value"
        if is_dialog and not w.name:
            return "question"
        if is_dialog:
            return "dialog"
        if w.name in FIXED_NAMES:
            return FIXED_NAMES[w.name]
        if w.name in PANEL_NAMES:
            return "panel"
        # The render window has no owner; the pop-ups (About, sizes, pickers...) belong to the main window.
        return "popup" if w.transient_for else "render"

    def of_kind(self, *kinds):
        return [w for w in self.windows if w.kind in kinds]

    def top_modal(self):
        modal = self.of_kind(*MODAL_KINDS)
        return modal[-1] if modal else None

    def file_dialog_open(self):
        return any(w.kind in ("filedialog", "confirm") for w in self.windows)

    # ------------------------------------------------------------------ sending input
    def note(self, text):
        line = "%8.2f %s" % (time.monotonic() - self.t0, text)
        self.events.append(line)
        if self.event_log:
            self.event_log.write(line + "\n")
            self.event_log.flush()

    def xdo(self, *args):
        try:
            subprocess.run(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=20)
        except subprocess.TimeoutExpired:
            self.note("xdotool did not finish: %s" % " ".join(str(a) for a in args))

    def point_in(self, w, margin=2, region=None):
        """A point inside window w (or its region (x0, y0, x1, y1) in window coordinates) and on the screen."""
        x0, y0, x1, y1 = region or (margin, margin, w.width - margin, w.height - margin)
        sx0, sy0 = max(w.x + x0, 0), max(w.y + y0, 0)
        sx1 = min(w.x + x1, self.x.screen_width - 1)
        sy1 = min(w.y + y1, self.x.screen_height - 1)
        if sx1 <= sx0 or sy1 <= sy0:
            return None
        return self.rng.randint(sx0, sx1), self.rng.randint(sy0, sy1)

    def give_focus(self, w, raise_it=False):
        """What a window manager does on a click: the window comes to the front (unless a dialog or pop-up holds
        the input) and takes the keyboard."""
        if w and not w.override:
            if raise_it and not self.top_modal() and not self.of_kind("popup"):
                self.x.raise_window(w.id)
            self.x.focus(w.id)
            self.x.sync()

    def aim(self, w):
        self.counts["to " + (w.kind if w else "focus")] += 1

    def label(self, w):
        return "%s%r" % (w.kind, w.name) if w.name and w.kind != w.name.lower() else w.kind

    def click(self, w, button=1, region=None, double=False):
        p = self.point_in(w, region=region)
        if p:
            self.send_click(w, p, button, double)

    def send_click(self, w, p, button, double):
        self.aim(w)
        self.give_focus(w, raise_it=True)
        self.note("click %d%s at %s(+%d,+%d)" % (button, " double" if double else "", self.label(w),
                                                 p[0] - w.x, p[1] - w.y))
        args = ["mousemove", p[0], p[1], "click"]
        if double:
            args += ["--repeat", 2, "--delay", 80]
        self.xdo(*(args + [button]))
        self.counts["clicks"] += 1

    def drag(self, w, button=1, region=None):
        a = self.point_in(w, region=region)
        b = self.point_in(w, region=region)
        if a and b:
            self.send_drag(w, a, b, self.rng.randint(2, 6), self.rng.choice([0.02, 0.1, 0.3]), button)

    def send_drag(self, w, a, b, steps, hold, button):
        self.aim(w)
        self.give_focus(w, raise_it=True)
        self.note("drag %d in %s (+%d,+%d) -> (+%d,+%d), %d steps, held %.2f s" % (
            button, self.label(w), a[0] - w.x, a[1] - w.y, b[0] - w.x, b[1] - w.y, steps, hold))
        args = ["mousemove", a[0], a[1], "mousedown", button, "sleep", hold]
        for i in range(1, steps + 1):
            args += ["mousemove", a[0] + (b[0] - a[0]) * i // steps, a[1] + (b[1] - a[1]) * i // steps,
                     "sleep", 0.05]
        args += ["mouseup", button]
        self.xdo(*args)
        self.counts["drags"] += 1

    def key(self, w, name):
        if self.file_dialog_open() and name not in SAFE_DIALOG_KEYS:
            name = self.rng.choice(SAFE_DIALOG_KEYS)
        self.aim(w)
        self.give_focus(w)
        self.note("key %s to %s" % (name, self.label(w) if w else "the focus"))
        self.xdo("key", "--delay", 30, name)
        self.counts["keys"] += 1
        if w is not None and w.kind in ("question", "value", "confirm", "dialog"):
            self.answered_box = True

    def type_text(self, w, text):
        self.aim(w)
        self.give_focus(w)
        self.note("type %r into %s" % (text, self.label(w) if w else "the focus"))
        self.xdo("type", "--delay", 40, text)
        self.counts["texts"] += 1

    def close(self, w):
        self.aim(w)
        self.note("close %s (0x%x)" % (self.label(w), w.id))
        self.x.ask_close(w.id)
        self.counts["closes"] += 1

    # ------------------------------------------------------------------ choosing what to do
    def act(self):
        self.refresh()
        modal = self.top_modal()
        menus = self.of_kind("menu")
        r = self.rng.random()
        if modal is not None and r < 0.85:
            return self.act_on_modal(modal)
        if menus and r < 0.75:
            return self.act_on_menu(menus[-1])
        popups = self.of_kind("popup")
        if popups and r < 0.5:
            return self.act_in_window(popups[-1])
        self.act_anywhere()

    def act_on_modal(self, w):
        r = self.rng.random()
        if w.kind == "filedialog":
            # The folder list and path bar (left and top) are left alone: they lead out of the scratch folder.
            safe = (min(170, w.width // 4), 50, w.width - 2, w.height - 2)
            if r < 0.25:
                self.type_text(w, self.rng.choice(FILE_NAMES))
                if self.rng.random() < 0.6:
                    self.key(w, "Return")
            elif r < 0.55:
                self.key(w, self.rng.choice(SAFE_DIALOG_KEYS))
            elif r < 0.9:
                self.click(w, 1, region=safe, double=self.rng.random() < 0.15)
            elif r < 0.95:
                self.drag(w, 1, region=safe)
            else:
                self.close(w)
            return
        if w.kind == "value" and r < 0.35:
            # The box opens with the keyboard on its number, selected: typing replaces it.
            self.type_text(w, self.rng.choice(FIELD_TEXTS))
            if self.rng.random() < 0.7:
                self.key(w, "Return")
            return
        if r < 0.45:
            self.click(w, 1)
            if w.kind in ("question", "value", "confirm", "dialog"):
                self.answered_box = True
        elif r < 0.85:
            self.key(w, self.rng.choice(QUESTION_KEYS))
        elif r < 0.93:
            self.click(w, self.rng.choice([1, 3]))
        else:
            self.close(w)

    def act_on_menu(self, w):
        r = self.rng.random()
        if r < 0.7:
            self.click(w, 1, region=(3, 3, w.width - 3, w.height - 3))
        elif r < 0.9:
            self.key(None, self.rng.choice(MENU_KEYS))
        else:
            main = self.of_kind("main")
            if main:
                self.click(main[0], 1, region=(2, 2, 300, 22))

    def act_anywhere(self):
        choices = [
            (18, self.act_menu_bar), (10, self.act_tool), (12, self.act_map), (4, self.act_preview),
            (26, self.act_panel), (3, self.act_main), (16, self.act_key), (6, self.act_text),
            (3, self.act_close_window), (0.3, self.act_close_main), (0.3, self.act_quit_key),
            (2, self.act_resize),
        ]
        total = sum(c[0] for c in choices)
        r = self.rng.random() * total
        for weight, fn in choices:
            r -= weight
            if r < 0:
                return fn()
        return choices[-1][1]()

    def first(self, kind):
        ws = self.of_kind(kind)
        return ws[0] if ws else None

    def act_menu_bar(self):
        main = self.first("main")
        if main:
            self.click(main, 1, region=(4, 3, 300, 20))

    def act_tool(self):
        sel = self.first("select")
        if not sel:
            return self.act_panel()
        y = self.rng.choice(TOOL_Y)
        self.click(sel, 1, region=(sel.width // 3, y - 4, 2 * sel.width // 3, y + 4))

    def pointer_action(self, w, left, right, drag, double):
        """A left click, right click, drag or double click on w, in the given proportions."""
        r = self.rng.random() * (left + right + drag + double)
        if r < left:
            self.click(w, 1)
        elif r < left + right:
            self.click(w, 3)
        elif r < left + right + drag:
            self.drag(w, 1)
        else:
            self.click(w, 1, double=True)

    def act_map(self):
        topo = self.first("topo")
        if not topo:
            return self.act_panel()
        self.pointer_action(topo, 60, 10, 25, 5)

    def act_preview(self):
        pv = self.first("preview")
        if not pv:
            return self.act_panel()
        self.pointer_action(pv, 60, 20, 20, 0)

    def act_panel(self):
        ws = self.of_kind("panel", "popup", "render", "select", "topo", "preview")
        if not ws:
            return self.act_menu_bar()
        self.act_in_window(self.rng.choice(ws))

    def act_in_window(self, w):
        self.pointer_action(w, 75, 8, 10, 7)
        if self.rng.random() < 0.3:
            self.key(w, self.rng.choice(PLAIN_KEYS))

    def act_main(self):
        main = self.first("main")
        if main:
            self.click(main, self.rng.choice([1, 1, 3]))

    def program_windows(self):
        return [w for w in self.windows if w.kind not in ("menu", "passive")]

    def act_key(self):
        ws = self.program_windows()
        w = self.rng.choice(ws) if ws else None
        self.key(w, self.rng.choice(PLAIN_KEYS))

    def act_text(self):
        ws = self.of_kind("panel", "popup", "value")
        if not ws:
            return self.act_key()
        w = self.rng.choice(ws)
        self.click(w, 1)
        text = self.rng.choice(FIELD_TEXTS)
        if self.file_dialog_open():
            text = text.replace(".", "")
        self.type_text(w, text)
        if self.rng.random() < 0.5:
            self.key(w, self.rng.choice(["Return", "Tab", "Escape"]))

    def act_resize(self):
        """A window the user may resize gets a new size, from the smallest its hints allow to larger than the
        screen, and a new place, partly off the screen."""
        ws = [w for w in self.program_windows() if self.x.resizable(w.id)]
        if not ws:
            return
        w = self.rng.choice(ws)
        sw, sh = self.x.screen_width, self.x.screen_height
        min_w, min_h = self.x.min_size(w.id)
        width = max(min_w, self.rng.choice([1, 20, self.rng.randint(50, sw), sw + 300]))
        height = max(min_h, self.rng.choice([1, 20, self.rng.randint(50, sh), sh + 300]))
        x = self.rng.choice([w.x, self.rng.randint(-200, sw - 50)])
        y = self.rng.choice([w.y, self.rng.randint(-50, sh - 50)])
        self.aim(w)
        self.note("resize %s to %dx%d at %d,%d" % (self.label(w), width, height, x, y))
        self.x.move_resize(w.id, x, y, width, height)
        self.x.sync()
        self.counts["resizes"] += 1

    def act_close_window(self):
        ws = [w for w in self.program_windows() if w.kind != "main"]
        if ws:
            self.close(self.rng.choice(ws))

    def act_close_main(self):
        main = self.first("main")
        if main:
            self.close(main)

    def act_quit_key(self):
        ws = self.program_windows()
        if ws and not self.file_dialog_open():
            self.key(self.rng.choice(ws), "alt+x")

    # ------------------------------------------------------------------ replaying a run's events
    def replay(self, path):
        """Sends the events of an events.log again, at the same pace, to the windows of the same kind and title;
        the checks run every 20 events. Timing can still differ, but far less than a new run of the seed."""
        target = r"(?P<kind>[a-z]+)(?P<name>'(?:[^'\\]|\\.)*'|\"(?:[^\"\\]|\\.)*\")?"
        forms = [
            ("click", re.compile(r"click (\d)( double)? at %s\(\+(-?\d+),\+(-?\d+)\)$" % target)),
            ("drag", re.compile(r"drag (\d) in %s \(\+(-?\d+),\+(-?\d+)\) -> \(\+(-?\d+),\+(-?\d+)\), "
                                r"(\d+) steps(?:, held ([\d.]+) s)?$" % target)),
            ("key", re.compile(r"key (\S+) to (?:the focus|%s)$" % target)),
            ("type", re.compile(r"type ('(?:[^'\\]|\\.)*'|\"(?:[^\"\\]|\\.)*\") into (?:the focus|%s)$" % target)),
            ("close", re.compile(r"close %s \(0x[0-9a-f]+\)$" % target)),
            ("resize", re.compile(r"resize %s to (\d+)x(\d+) at (-?\d+),(-?\d+)$" % target)),
        ]
        previous = None
        sent = 0
        for line in open(path, encoding="utf-8"):
            stamp, _, text = line.strip().partition(" ")
            if text == "quitting":
                break
            for verb, form in forms:
                m = form.match(text)
                if m:
                    break
            else:
                continue
            t = float(stamp)
            if previous is not None:
                time.sleep(min(max(0.0, t - previous[0] - (time.monotonic() - previous[1])), 5.0))
            previous = (t, time.monotonic())
            self.check_process()
            self.refresh()
            w = None
            if m.group("kind"):
                name = ast.literal_eval(m.group("name")) if m.group("name") else None
                found = [x for x in self.windows if x.kind == m.group("kind") and (name is None or x.name == name)]
                if not found:
                    self.note("replay: no window for: " + text)
                    continue
                w = found[-1]
            if verb == "click":
                self.send_click(w, (w.x + int(m.group(5)), w.y + int(m.group(6))), int(m.group(1)),
                                bool(m.group(2)))
            elif verb == "drag":
                self.send_drag(w, (w.x + int(m.group(4)), w.y + int(m.group(5))),
                               (w.x + int(m.group(6)), w.y + int(m.group(7))), int(m.group(8)),
                               float(m.group(9) or 0.1), int(m.group(1)))
            elif verb == "key":
                self.key(w, m.group(1))
            elif verb == "type":
                self.type_text(w, ast.literal_eval(m.group(1)))
            elif verb == "resize":
                self.note("resize %s to %sx%s at %s,%s" % ((self.label(w),) + m.groups()[2:]))
                self.x.move_resize(w.id, int(m.group(5)), int(m.group(6)), int(m.group(3)), int(m.group(4)))
                self.x.sync()
                self.counts["resizes"] += 1
            else:
                self.close(w)
            sent += 1
            if sent % 20 == 0:
                self.answers()
                self.check_files()
        self.answers()
        self.check_files()

    # ------------------------------------------------------------------ checks between bursts
    def answers(self):
        """Waits up to HANG_SECONDS for the program to answer a ping; Esc is pressed on the way, as a user
        stops a long render. Raises a hang fault when it never answers."""
        start = time.monotonic()
        escapes = 0
        while True:
            self.check_process()
            if self.proc.poll() is not None:
                return  # ended while quitting
            self.refresh()
            targets = [w for w in self.windows if w.kind == "main"] or self.program_windows()
            if not targets:
                # No window at all while the process runs: it may be between its windows; wait a little.
                if time.monotonic() - start > HANG_SECONDS:
                    raise Fault("hang", "the running program shows no window for %d s" % HANG_SECONDS)
                time.sleep(0.5)
                continue
            ok = self.x.ping(targets[0].id, 3.0)
            self.pings += 1
            if ok:
                took = time.monotonic() - start
                self.max_ping = max(self.max_ping, took)
                if took > 3:
                    self.slow_pings += 1
                    self.note("answered after %.1f s" % took)
                return
            if time.monotonic() - start > HANG_SECONDS:
                raise Fault("hang", "no answer to a ping for %d s (process state %s, %d Esc pressed)" %
                            (HANG_SECONDS, self.process_state(), escapes))
            escapes += 1
            self.note("no answer within 3 s: Esc")
            self.xdo("key", "Escape")

    def check_files(self):
        """Every given file is still there, whole: changed only right after a question box was answered, and
        then into a complete file of its kind."""
        for rel, digest in list(self.given.items()):
            path = os.path.join(self.scratch, rel)
            if not os.path.isfile(path):
                raise Fault("lost file", "the given file %s was deleted" % rel)
            now = sha(path)
            if now == digest:
                continue
            size = os.path.getsize(path)
            why = self.whole_file_problem(rel)
            if self.answered_box and why is None:
                self.note("given file %s replaced after a confirmation (%d bytes): new reference" % (rel, size))
                self.replaced.append(rel)
                self.given[rel] = now
                continue
            raise Fault("lost file", "the given file %s changed (%d bytes now): %s" % (
                rel, size, why or "no question was answered since the last check"))
        self.answered_box = False

    def whole_file_problem(self, rel):
        """Why the file the program wrote over a given one is not a whole file of its kind, or None: pictures
        must be readable by ImageMagick, landscapes, schemes and scripts must begin as the given file began."""
        path = os.path.join(self.scratch, rel)
        if os.path.getsize(path) == 0:
            return "it is empty"
        ext = os.path.splitext(path)[1].lower()
        if ext in (".tga", ".jpg", ".bmp", ".pcx"):
            if not shutil.which("identify"):
                return None
            r = subprocess.run(["identify", "-regard-warnings", path], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, timeout=60)
            if r.returncode != 0:
                return "ImageMagick cannot read it: " + r.stderr.decode(errors="replace")[:300]
            return None
        with open(path, "rb") as f:
            head = f.read(12)
        with open(os.path.join(self.pristine, rel), "rb") as f:
            was = f.read(12)
        if was.startswith((b"DL4 ", b"Dalve")) and head != was:  # landscapes, schemes and scripts
            return "it begins with %r instead of %r" % (head, was)
        return None

    def prune_scratch(self):
        """Checks the names of the files the program made, and removes the largest of them when the scratch
        folder grows too large."""
        total = 0
        made = []
        for dirpath, dirs, files in os.walk(self.scratch):
            for name in files + dirs:
                # Every name the driver types is printable text: a name with control characters or bytes that
                # are no text was made up by the program.
                if any(ord(c) < 32 or 0xDC80 <= ord(c) <= 0xDCFF for c in name):
                    fault = Fault("garbage file name", "the program made %r in %s" % (name, dirpath))
                    fault.path = os.path.join(dirpath, name)
                    raise fault
            for name in files:
                path = os.path.join(dirpath, name)
                try:
                    size = os.path.getsize(path)
                except OSError:
                    continue
                total += size
                if os.path.relpath(path, self.scratch) not in self.given and not os.path.islink(path):
                    made.append((size, path))
        if total <= SCRATCH_LIMIT:
            return
        for size, path in sorted(made, reverse=True):
            if total <= SCRATCH_LIMIT // 2:
                break
            try:
                os.remove(path)
                total -= size
                self.note("removed %s (%d bytes) the program made: the scratch folder is full" % (path, size))
            except OSError:
                pass

    # ------------------------------------------------------------------ the run
    def run(self):
        self.prepare()
        self.x = xwire.XConnection()
        self.sandbox = self.sandbox_prefix()
        log("random input: seed %d, %d s, display %s, work %s" % (self.seed, self.args.seconds,
                                                                   os.environ.get("DISPLAY"), self.work))
        log("random input: %s" % ("the program runs with every folder read-only but its scratch folder"
                                  if self.sandbox else "no read-only sandbox here: the program runs as it is"))
        end = self.t0 + self.args.seconds
        need_start = True
        if self.args.replay:
            self.start()
            self.replay(self.args.replay)
            need_start = False
            end = 0
        while time.monotonic() < end:
            try:
                if need_start:
                    need_start = False
                    self.start()
                self.counts["bursts"] += 1
                # Each burst has its pace: a calm user, a quick one, or a frantic one whose events pile up while
                # the program is busy.
                pace = self.rng.choice([[0.1, 0.2, 0.4], [0.02, 0.05, 0.1, 0.2], [0.0, 0.0, 0.01]])
                for _ in range(self.rng.randint(8, 30)):
                    if self.proc.poll() is not None:
                        break
                    self.act()
                    time.sleep(self.rng.choice(pace))
                time.sleep(0.2)
                self.answers()
                self.check_files()
                self.prune_scratch()
            except Fault as f:
                self.go_on_after(f)
                self.restore_given()
                if f.path:
                    shutil.rmtree(f.path, ignore_errors=True) if os.path.isdir(f.path) else os.remove(f.path)
                need_start = True
        if need_start:
            return
        try:
            self.finish()
        except Fault as f:
            self.go_on_after(f)

    def go_on_after(self, fault):
        """A long campaign notes the fault and goes on (with a new program and whole files); a test stops."""
        if not self.args.keep_going:
            raise fault
        self.report_fault(fault)
        self.stop_program()

    def restore_given(self):
        for rel in self.given:
            path = os.path.join(self.scratch, rel)
            if os.path.isfile(path) and sha(path) != self.given[rel]:
                # The changed file is kept for a look at what the program wrote.
                kept = os.path.join(self.work, "changed-%d" % len(self.faults), rel)
                os.makedirs(os.path.dirname(kept), exist_ok=True)
                shutil.copy(path, kept)
            shutil.copy(os.path.join(self.pristine, rel), path)
            self.given[rel] = self.pristine_digest[rel]
        self.answered_box = False

    def finish(self):
        """Quits as a user does: menus are shut, dialogs are answered or cancelled, a pop-up (which takes no close
        request) is left with Alt+X, then the main window is closed; the program must end with status 0."""
        self.note("quitting")
        self.quitting = True
        end = time.monotonic() + QUIT_SECONDS
        tries = 0
        while time.monotonic() < end:
            self.scan_errors()
            if self.proc.poll() is not None:
                break
            self.answers()
            if self.proc.poll() is not None:
                break
            self.refresh()
            modal = self.top_modal()
            popups = self.of_kind("popup")
            main = self.first("main")
            tries += 1
            # A menu left alone while the input ran is still a menu to a user who quits: while it is open its grab
            # keeps every close request from the windows under it, so it is shut first like any other.
            menus = self.of_kind("menu") + [w for w in self.windows if w.id in self.left_alone]
            if menus and tries <= 6:
                # Esc shuts a menu; a click outside it, on the empty screen, as well.
                self.note("quit: %s to the open menu %r" % ("Esc" if tries % 2 else "a click outside", menus[-1]))
                if tries % 2:
                    self.xdo("key", "Escape")
                else:
                    self.xdo("mousemove", self.x.screen_width - 2, self.x.screen_height - 2, "click", 1)
            elif modal is not None and modal.kind == "value":
                # A value box refuses text that is not a number: a number typed over its text answers it.
                self.note("quit: 1 and Return to %s" % self.label(modal))
                self.answered_box = True
                self.give_focus(modal)
                self.xdo("key", "ctrl+a")
                self.xdo("type", "1")
                self.xdo("key", "Return")
            elif modal is not None:
                how = "Escape" if modal.kind in ("filedialog", "confirm") else "Return"
                self.note("quit: %s to %s" % (how, self.label(modal)))
                self.answered_box = True
                self.give_focus(modal)
                self.xdo("key", how)
            elif popups or (main and tries % 3 == 0):
                w = popups[-1] if popups else main
                self.note("quit: Alt+X to %s" % self.label(w))
                self.give_focus(w)
                self.xdo("key", "alt+x")
            elif main:
                self.note("quit: close the main window")
                self.x.ask_close(main.id)
            elif self.program_windows():
                w = self.program_windows()[-1]
                self.note("quit: no main window shown; Alt+X to %s" % self.label(w))
                self.give_focus(w)
                self.xdo("key", "alt+x")
            time.sleep(1.0)
        status = self.proc.poll()
        if status is None:
            raise Fault("hang", "the program did not end within %d s of being closed" % QUIT_SECONDS)
        self.scan_errors()
        if status != 0:
            raise Fault("crash", "the program ended with %s when closed\n%s" % (self.how_it_ended(status),
                                                                               self.error_end()))
        self.check_files()

    @staticmethod
    def headline(fault):
        """One line for the fault: a sanitizer's verdict with the first frame in the program's own sources."""
        lines = fault.detail.splitlines()
        verdict = next((ln.split("ERROR: ", 1)[1] for ln in lines if "ERROR: " in ln and "Sanitizer" in ln), None)
        verdict = verdict or next((ln.strip() for ln in lines if "runtime error:" in ln), None)
        frame = next((ln.strip() for ln in lines if ln.strip().startswith("#") and
                      ("/engine/" in ln or "/frontend/" in ln)), None)
        if verdict:
            return "%s: %s%s" % (fault.kind, verdict[:200], (" -- " + frame[:240]) if frame else "")
        # The program's own report of its end: what happened and what it was running.
        ended = next((ln.split(END_MARK, 1)[1] for ln in lines if END_MARK in ln), None)
        running = next((ln.split("dalvenor: ", 1)[1] for ln in lines if RUNNING_MARK.search(ln)), None)
        if ended:
            return "%s: %s%s" % (fault.kind, ended[:240], (" -- " + running[:240]) if running else "")
        return "%s: %s" % (fault.kind, lines[0] if lines else "")

    def report_fault(self, fault):
        global REPORT_FILE
        self.faults.append(fault)
        n = len(self.faults)
        name = "fault" if n == 1 else "fault-%d" % n
        REPORT_FILE = open(os.path.join(self.work, name + ".txt"), "w")
        log("FAIL: " + self.headline(fault))
        log(fault.detail.rstrip())
        if fault.kind in ("hang", "start-up", "display", "lost file", "garbage file name"):
            log(self.error_end(30))
        shot = os.path.join(self.artifacts, name + ".png")
        if shutil.which("import"):
            subprocess.run(["import", "-window", "root", shot], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
        if fault.kind == "hang" and self.proc and self.proc.poll() is None and shutil.which("gdb"):
            try:
                # The main thread in full, the others (render workers) in short.
                r = subprocess.run(["gdb", "-p", str(self.proc.pid), "-batch", "-ex", "thread apply 1 bt 60",
                                    "-ex", "thread apply all bt 6"],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
                stacks = [ln for ln in r.stdout.decode(errors="replace").splitlines() if ln.startswith(("#", "Thread"))]
                log("Stacks of the program:\n" + "\n".join(stacks[:200]))
            except subprocess.TimeoutExpired:
                pass
        log("The last %d events (seconds since the start):" % len(self.events))
        for line in self.events:
            log("  " + line)
        log("Standard error of the program: %s; every event: %s; screen: %s" %
            (self.err_path, os.path.join(self.work, "events.log"), shot))
        if self.args.replay:
            log("Replayed the events of %s (after %.0f s)" % (self.args.replay, time.monotonic() - self.t0))
        else:
            log("Repeat with: RANDOM_INPUT_SEED=%d RANDOM_INPUT_SECONDS=%d (seed %d, after %.0f s)" %
                (self.seed, self.args.seconds, self.seed, time.monotonic() - self.t0))
            log("Replay its events with: tests/gui/random_input.sh PROGRAM SOURCE OTHER_WORK_FOLDER --replay %s" %
                os.path.join(self.work, "events.log"))
        REPORT_FILE.close()
        REPORT_FILE = None

    def event_count(self):
        c = self.counts
        return c["clicks"] + c["drags"] + c["keys"] + c["texts"] + c["closes"] + c["resizes"]

    def summary(self):
        c = self.counts
        events = self.event_count()
        log("random input: seed %d, %.0f s, %d events (%d clicks, %d drags, %d keys, %d texts, %d closes, "
            "%d resizes), %d starts, %d normal ends, %d pings (slowest answer %.1f s, %d after Esc)" %
            (self.seed, time.monotonic() - self.t0, events, c["clicks"], c["drags"], c["keys"], c["texts"],
             c["closes"], c["resizes"], self.starts, self.normal_exits, self.pings, self.max_ping,
             self.slow_pings))
        log("random input: events aimed at " + ", ".join("%s %d" % (k[3:], n) for k, n in sorted(c.items())
                                                          if k.startswith("to ")))
        log("random input: %d windows seen: %s" % (len(self.seen), ", ".join(sorted(self.seen))))
        if self.replaced:
            log("random input: given files replaced after a confirmation: %s" % ", ".join(sorted(set(self.replaced))))
        for text, n in self.warnings.most_common(8):
            log("random input: toolkit warning x%d: %s" % (n, text))

    def stop_program(self):
        if self.proc and self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except OSError:
                pass
            self.proc.wait()


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--program", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--seconds", type=float, default=float(os.environ.get("RANDOM_INPUT_SECONDS", "120")))
    p.add_argument("--seed", type=int, default=int(os.environ.get("RANDOM_INPUT_SEED", str(DEFAULT_SEED))))
    p.add_argument("--replay", help="send the events of this events.log again instead of random ones")
    p.add_argument("--keep-going", action="store_true", default=os.environ.get("RANDOM_INPUT_KEEP_GOING") == "1",
                   help="note each fault, start the program again and go on to the end (long campaigns)")
    args = p.parse_args()
    for tool in ("xdotool",):
        if not shutil.which(tool):
            log("SKIP: %s is missing" % tool)
            return 77
    d = Driver(args)
    try:
        d.run()
        if d.faults:
            log("FAIL: %d faults:\n  %s" % (len(d.faults), "\n  ".join(d.headline(f) for f in d.faults)))
            d.summary()
            d.stop_program()
            return 1
    except Fault as f:
        d.report_fault(f)
        d.summary()
        d.stop_program()
        return 1
    except BaseException:
        d.stop_program()
        log("The last events:\n  " + "\n  ".join(d.events))
        log("Repeat with: RANDOM_INPUT_SEED=%d" % d.seed)
        raise
    finally:
        if d.x:
            d.x.close()
    d.summary()
    log("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
