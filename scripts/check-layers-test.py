#!/usr/bin/env python3
"""Tests of scripts/check-layers.py on small trees: it passes a tree whose areas include downwards,
and fails one with a cycle between areas, one where platform/ reaches above main/core/base, one
where a skin's folder includes another skin's, and one where the view kit includes the X11 backend or
an X11 header."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout


BASE = {
    "main/core/base/Color.h": "#pragma once\n",
    "main/core/Skin.h": '#include "main/core/base/Color.h"\n',
    "main/skins/SkinFont.h": '#include "main/core/Skin.h"\n',
    "main/skins/neon/NeonPalette.h": '#include "main/skins/SkinFont.h"\n',
    "main/skins/paper/PaperPalette.h": '#include "main/skins/SkinFont.h"\n',
    "platform/Clock.h": '#include "main/core/base/Color.h"\n',
}


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_includes_downwards_passes(self):
        status, out = run(BASE)
        self.assertEqual(status, 0, out)

    def test_a_cycle_between_areas_fails(self):
        status, out = run({**BASE, "main/core/base/Color.h": '#include "main/core/Skin.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("include cycle between areas", out)

    def test_platform_above_the_leaves_fails(self):
        status, out = run({**BASE, "platform/Clock.h": '#include "main/core/Skin.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("platform reaches above main/core/base", out)

    def test_a_skin_folder_that_includes_another_fails(self):
        status, out = run({**BASE, "main/skins/paper/PaperFaces.cpp": '#include "main/skins/neon/NeonPalette.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("main/skins/paper/PaperFaces.cpp -> main/skins/neon/NeonPalette.h", out)

    def test_the_view_kit_including_the_window_system_fails(self):
        for include in ('#include <xcb/xcb.h>\n', '#include "platform/x11/WindowPixels.h"\n'):
            with self.subTest(include=include):
                status, out = run({**BASE, "platform/x11/WindowPixels.h": "#pragma once\n", "platform/view/ViewHost.cpp": include})
                self.assertEqual(status, 1)
                self.assertIn("the view kit includes the window system: platform/view/ViewHost.cpp", out)


if __name__ == "__main__":
    unittest.main()
