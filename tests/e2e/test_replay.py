"""End to end: a short game of the real binary under X, driven by xdotool keys
and recorded; the recording plays back headless to the same digests, and the
playback leaves no state file behind. Through the game's own command line, a
short recorded run is watched in a window: at normal speed, deaf to the
watcher's keys but F4 and the close button, ending with the headless verdict."""
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

from harness import Game, ZENTROVE, run_tests, xdotool

REPLAY_PROBE = os.path.join(os.path.dirname(ZENTROVE), "zentrove_replay_probe")


class RecordingGame(Game):
    """The game recording its run into path."""

    def __init__(self, path, **kwargs):
        super().__init__(binary=REPLAY_PROBE, **kwargs)
        self.path = path

    def start(self):
        self.proc = subprocess.Popen([self.binary, "record", self.path], cwd=self.cwd, env=self.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        threading.Thread(target=self._read, daemon=True).start()


def hold(key, seconds):
    xdotool("keydown", key)
    time.sleep(seconds)
    xdotool("keyup", key)


class RecordAndReplay(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zentrove-replay-")
        self.replay = os.path.join(self.work, "run.ztr")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def record_short_game(self):
        play = os.path.join(self.work, "play")
        os.makedirs(play)
        with RecordingGame(self.replay, cwd=play) as game:
            game.wait_line("^Highscores Loaded$")
            game.find_window()
            game.focus()
            time.sleep(1.5)
            game.key("space")  # a game on Normal
            time.sleep(3)
            hold("Right", 0.3)
            time.sleep(0.5)
            hold("Left", 0.5)
            time.sleep(1)
            game.key("Escape")  # pause, then back
            time.sleep(0.5)
            game.key("Escape")
            time.sleep(1)
            game.key("F4")
            self.assertEqual(game.wait_exit(), 0, game.lines)

    def play_back(self, path, cwd):
        return subprocess.run([REPLAY_PROBE, "replay", path], cwd=cwd, capture_output=True, text=True, timeout=120)

    def test_a_recorded_game_plays_back_headless_to_the_same_digests(self):
        self.record_short_game()
        empty = os.path.join(self.work, "empty")
        os.makedirs(empty)
        result = self.play_back(self.replay, empty)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        match = re.fullmatch(r"replay ok: (\d+) ticks, score (\d+), state ([0-9a-f]{16})\n", result.stdout)
        self.assertIsNotNone(match, result.stdout)
        self.assertGreater(int(match.group(1)), 300, "about eight seconds of play")
        self.assertEqual(os.listdir(empty), [], "a playback writes no state file")

        # The same file cut short plays what is whole; damaged, it is refused with one line.
        with open(self.replay, "rb") as f:
            data = f.read()
        cut = os.path.join(self.work, "cut.ztr")
        with open(cut, "wb") as f:
            f.write(data[: len(data) * 2 // 3])
        result = self.play_back(cut, empty)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout, r"^replay ok: \d+ ticks")
        bad = os.path.join(self.work, "bad.ztr")
        with open(bad, "wb") as f:
            f.write(b"PNG" + data[3:])
        result = self.play_back(bad, empty)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, "")
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)


class WatchAReplay(unittest.TestCase):
    """`zentrove --record FILE`, then `zentrove --replay FILE` in a window."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zentrove-watch-")
        self.replay = os.path.join(self.work, "run.ztr")
        # About four seconds of the title screen, the wheel turned twice.
        with Game(args=["--record", self.replay]) as game:
            game.wait_line("^Highscores Loaded$")
            game.find_window()
            game.focus()
            time.sleep(1.5)
            game.key("Right")
            time.sleep(1)
            game.key("Right")
            time.sleep(1)
            game.key("F4")
            self.assertEqual(game.wait_exit(), 0, game.lines)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def headless_line(self):
        result = subprocess.run([ZENTROVE, "--replay", self.replay, "--headless"], cwd=self.work,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return result.stdout.strip()

    def test_watched_at_normal_speed_deaf_to_keys_it_ends_with_the_verdict(self):
        line = self.headless_line()
        ticks = int(re.match(r"replay ok: (\d+) ticks", line).group(1))
        self.assertGreater(ticks, 150)
        with Game(args=["--replay", self.replay]) as watch:
            watch.find_window()
            started = time.time()
            watch.focus()
            for key in ("Left", "Left", "space"):  # would turn the wheel and start a game
                watch.key(key)
            status = watch.wait_exit(timeout=60)
            elapsed = time.time() - started
            self.assertEqual(status, 0, watch.lines)
            self.assertEqual(watch.lines[-1], line, "the same verdict as headless: the keys were not the game's")
            self.assertGreater(elapsed, 0.8 * ticks / 60, "a tick every sixtieth of a second")
            self.assertEqual([f for f in os.listdir(watch.cwd) if f.startswith(".tarvik")], [])

    def test_f4_or_the_close_button_ends_the_watching(self):
        for stop in ("F4", "close"):
            with Game(args=["--replay", self.replay]) as watch:
                watch.find_window()
                watch.focus()
                if stop == "F4":
                    watch.key("F4")
                else:
                    watch.wm_close()
                self.assertEqual(watch.wait_exit(timeout=10), 0, stop)
                self.assertFalse(any(l.startswith("replay ") for l in watch.lines), watch.lines)


if __name__ == "__main__":
    run_tests()
