"""End to end: a short game of the real binary under X, driven by xdotool keys
and recorded; the recording plays back headless to the same digests, and the
playback leaves no state file behind."""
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


if __name__ == "__main__":
    run_tests()
