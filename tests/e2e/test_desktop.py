"""The game as a desktop program: its command line, the title and size of the
window it opens, and a window that cannot be opened at all."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import SOURCE_DIR, ZENTROVE, Game, XServer, run_tests

HINT = "Try 'zentrove --help'.\n"


def project_version():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt")) as f:
        return re.search(r"project\(zentrove VERSION ([0-9.]+)", f.read()).group(1)


def display_size():
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True, check=True)
    width, height = out.stdout.split()
    return int(width), int(height)


class CommandLine(unittest.TestCase):
    """Run without an X display: a run that got as far as GLFW would print "glfwInit failed", one
    that opened the sound device "opening openal device", and any save would leave a state file."""

    CASES = [
        (["--help"], 0, "usage", ""),
        (["--fullscreen", "--help"], 0, "usage", ""),
        (["--version"], 0, "zentrove %s\n" % project_version(), ""),
        (["--bogus"], 2, "", "zentrove: unrecognized option '--bogus'\n" + HINT),
        (["--record"], 2, "", "zentrove: option '--record' requires an argument\n" + HINT),
        (["--headless"], 2, "", "zentrove: option '--headless' requires '--replay'\n" + HINT),
        (["--record", "a", "--replay", "b"], 2, "",
         "zentrove: options '--record' and '--replay' cannot be used together\n" + HINT),
        (["--windowed", "level9"], 2, "", "zentrove: unexpected argument 'level9'\n" + HINT),
    ]

    def test_help_version_and_mistakes_answer_before_anything_opens(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for args, status, stdout, stderr in self.CASES:
            with self.subTest(args=args):
                cwd = tempfile.mkdtemp(prefix="zt-e2e-")
                try:
                    result = subprocess.run([ZENTROVE, *args], cwd=cwd, env=env, capture_output=True, text=True,
                                            timeout=30)
                    self.assertEqual(os.listdir(cwd), [], "nothing written")
                finally:
                    shutil.rmtree(cwd)
                self.assertEqual(result.returncode, status)
                self.assertEqual(result.stderr, stderr)
                if stdout == "usage":
                    self.assertTrue(result.stdout.startswith("Usage: zentrove [OPTION]...\n"), result.stdout)
                    for option in ("--fullscreen", "--windowed", "--record FILE", "--replay FILE", "--headless"):
                        self.assertIn(option, result.stdout)
                else:
                    self.assertEqual(result.stdout, stdout)


class FirstWindow(unittest.TestCase):
    def test_fullscreen_option_opens_at_the_display_size_titled(self):
        with Game(ZENTROVE, args=["--fullscreen"]) as game:
            game.wait_line("^Highscores Loaded$")
            game.find_window()  # by its title
            self.assertEqual(game.geometry()[2:], display_size())
            game.focus()
            time.sleep(1.5)
            # The game knows it is full screen: the first F11 goes to the window.
            game.key("F11")
            time.sleep(0.5)
            game.window = None
            game.find_window()
            self.assertEqual(game.geometry()[2:], (640, 480))
            self.assertIsNone(game.proc.poll())

    def test_windowed_option_is_the_usual_start(self):
        with Game(ZENTROVE, args=["--fullscreen", "--windowed"]) as game:
            game.wait_line("^Highscores Loaded$")
            game.find_window()
            self.assertEqual(game.geometry()[2:], (640, 480))


class WindowThatCannotOpen(unittest.TestCase):
    def test_no_gl_on_the_display_ends_with_status_minus_one_and_glfws_reason(self):
        cwd = tempfile.mkdtemp(prefix="zt-e2e-")
        try:
            with XServer("-extension", "GLX") as server:
                env = dict(os.environ, DISPLAY=server.display)
                result = subprocess.run([ZENTROVE], cwd=cwd, env=env, capture_output=True, text=True, timeout=60)
            self.assertEqual(os.listdir(cwd), [], "the game never started, so nothing was saved")
        finally:
            shutil.rmtree(cwd)
        self.assertEqual(result.returncode, 255, result.stdout)
        self.assertEqual(result.stdout.splitlines(), [
            "GLFW error: GLX: GLX extension not found",
            "Tarvik Runtime Error : Cannot open a 640 x 480 window: GLX: GLX extension not found",
            "",
        ])


if __name__ == "__main__":
    run_tests()
