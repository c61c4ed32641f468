"""The Windows version under Wine on the X display, played as the Linux one
is in tests/e2e/test_hostile.py: it starts in its 640 x 480 window titled
Zentrove, draws the title, starts a game on Enter, pauses, saves when it
loses the focus and quits on F4 with status 0, its state file in
%APPDATA%\\Zentrove\\. Then the environments a new player might hand it: a
state file of random bytes (left beside the program by an older copy, so
moved into %APPDATA% first) and no data folder.

    tests/windows/test_windows_game.py build-windows/zentrove.exe
"""
import faulthandler
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
from harness import Game, OtherWindow, xdotool  # noqa: E402  (after the path is set)

EXE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-windows/zentrove.exe")
WINE_RUN = os.path.join(HERE, "wine-run")
SHOTS = os.environ.get("ZT_SHOTS")


def wine_environment():
    env = dict(os.environ)
    env.setdefault("WINEPREFIX", os.path.join(os.path.expanduser("~"), ".cache", "zentrove", "wine"))
    return env


def wine_output(*command):
    out = subprocess.run([WINE_RUN, *command], capture_output=True, text=True, timeout=120, check=True)
    return out.stdout.strip()


def state_folder():
    """%APPDATA%\\Zentrove in the Wine prefix, as a Linux path."""
    appdata = wine_output("cmd", "/c", "echo %APPDATA%")
    return os.path.join(wine_output("winepath", "-u", appdata), "Zentrove")


def colours(path, box):
    """(pixels that are not black, distinct colours) inside box (x, y, w, h) of a screenshot."""
    x, y, w, h = box
    crop = ["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
    lit = subprocess.run(crop + ["-threshold", "8%", "-format", "%[fx:mean*w*h]", "info:"],
                         capture_output=True, text=True, check=True)
    distinct = subprocess.run(crop + ["-format", "%k", "info:"], capture_output=True, text=True, check=True)
    return float(lit.stdout), int(distinct.stdout)


class WineGame(Game):
    """The game under Wine: its window belongs to Wine's process, not to the wrapper started here."""

    def __init__(self, exe=EXE, **options):
        super().__init__(binary=WINE_RUN, args=[exe], **options)

    def find_window(self, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = xdotool("search", "--name", "^%s$" % self.title, check=False).split()
            if found:
                self.window = int(found[0])
                return self.window
            if self.proc.poll() is not None:
                raise AssertionError("the game ended before its window appeared: %r" % self.lines)
            time.sleep(0.2)
        raise AssertionError("no window titled %r" % self.title)

    def regain_focus(self):
        """Wine takes the focus back from another window on a click (the X focus alone leaves it
        inactive); at the top edge's middle, where no control lies."""
        self.focus()
        xdotool("mousemove", "--window", self.window, 320, 2, "click", "1")
        time.sleep(0.2)

    def stop(self):
        """Wine's processes are not the wrapper's children to kill: its server ends them all."""
        if self.proc and self.proc.poll() is None:
            subprocess.run(["wineserver", "-k"], env=wine_environment(), timeout=60)
        super().stop()


class WindowsGame(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="zt-windows-")
        self.state_dir = state_folder()
        shutil.rmtree(self.state_dir, ignore_errors=True)

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)
        shutil.rmtree(self.state_dir, ignore_errors=True)

    def copy_of_game(self, data=True):
        """zentrove.exe and OpenAL32.dll in a folder of their own, with the data folder or without."""
        folder = os.path.join(self.scratch, "game")
        os.makedirs(folder)
        for name in ("zentrove.exe", "OpenAL32.dll"):
            shutil.copy(os.path.join(os.path.dirname(EXE), name), folder)
        if data:
            os.symlink(os.path.realpath(os.path.join(os.path.dirname(EXE), "data")), os.path.join(folder, "data"))
        return os.path.join(folder, "zentrove.exe")

    def shot(self, game, name):
        path = os.path.join(SHOTS or self.scratch, "windows-%s.png" % name)
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
        game.screenshot(path)
        return path

    def play(self, game, name, pictures=True):
        game.wait_line("^Highscores Loaded$", timeout=60)
        game.focus()
        time.sleep(2.0)  # the loader and the title's slide-in
        x, y, width, height = game.geometry()
        self.assertEqual((width, height), (640, 480), "the usual window")
        box = (x, y, width, height)
        lit, distinct = colours(self.shot(game, name + "-title"), box)
        self.assertGreater(lit, 2000, "the title screen is drawn")
        if pictures:
            self.assertGreater(distinct, 200, "the title's pictures are drawn in their colours")
        game.key("Return")  # the wheel: a game on the selected difficulty
        time.sleep(2.0)
        game.key("Up", hold=0.3)
        if pictures:  # the title's blue backdrop gives way to the arena in space
            self.assertLess(colours(self.shot(game, name + "-play"), box)[0], lit / 2, "Enter starts a game")
        game.key("Escape")
        time.sleep(0.5)
        if pictures:
            self.assertGreater(colours(self.shot(game, name + "-pause"), box)[0], 2000, "the pause menu is drawn")
        with OtherWindow() as other:  # the focus goes away: the game saves
            other.focus()
            time.sleep(1.0)
        game.regain_focus()
        time.sleep(0.5)
        self.assertIsNone(game.proc.poll(), "the game still runs: %r" % game.lines)
        game.key("F4")
        self.assertEqual(game.wait_exit(timeout=60), 0, "F4 ends the game with status 0: %r" % game.lines)
        self.assertFalse([line for line in game.lines if "Runtime Error" in line], game.lines)

    def saved_values(self):
        with open(os.path.join(self.state_dir, ".tarvikstate"), encoding="utf-8") as f:
            text = f.read()
        return [int(v) for v in text.split("|")[:-1]]

    def test_title_game_pause_quit_and_the_state_in_appdata(self):
        with WineGame() as game:
            self.play(game, "normal")
        self.assertEqual(len(self.saved_values()), 203, "the state file in %APPDATA%\\Zentrove")
        self.assertEqual(os.listdir(self.state_dir), [".tarvikstate"], "no temporary file left")

    def test_state_file_of_random_bytes_beside_the_program(self):
        exe = self.copy_of_game()
        rng = random.Random(1)
        junk = [b for b in range(256) if b != ord("|")]
        fields = [b"%d" % rng.randrange(-10 ** 9, 10 ** 9) * (rng.random() < 0.8)
                  + bytes(rng.choice(junk) for _ in range(rng.randrange(0, 12))) for _ in range(240)]
        with open(os.path.join(os.path.dirname(exe), ".tarvikstate"), "wb") as f:
            f.write(b"|".join(fields))
        with WineGame(exe) as game:
            self.play(game, "random-state")
        self.assertFalse(os.path.exists(os.path.join(os.path.dirname(exe), ".tarvikstate")), "moved to %APPDATA%")
        self.assertIn("Settings Checksum Invalid", game.lines)
        self.assertIn("Badge Checksum Invalid", game.lines)
        values = self.saved_values()  # losing the focus saved good data over the bad
        self.assertEqual(len(values), 203)
        self.assertEqual(values[25], sum(i * values[i] for i in range(25)))
        self.assertEqual(values[5], 1, "the settings are back to their start values")

    def test_no_data_folder(self):
        with WineGame(self.copy_of_game(data=False)) as game:
            self.play(game, "no-data", pictures=False)
        self.assertIn("opening openal device", game.lines)


if __name__ == "__main__":
    faulthandler.dump_traceback_later(500, exit=True)  # a hang shows where it is, within the test's time
    unittest.main(argv=sys.argv[:1], verbosity=2)
