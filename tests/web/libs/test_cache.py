#!/usr/bin/env python3
"""The cache of scripts/web-libs: reused when whole, rebuilt when damaged or half-built, and
built once when two calls race. The libraries themselves are replaced by a quick fake build
(the real one takes minutes; tests/web/libs/check runs that)."""

import fcntl
import importlib.machinery
import importlib.util
import io
import multiprocessing
import os
import sys
import tempfile
import time
import unittest
from contextlib import redirect_stderr, redirect_stdout
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[3] / "scripts/web-libs"


def load_script():
    loader = importlib.machinery.SourceFileLoader("web_libs", str(SCRIPT))
    spec = importlib.util.spec_from_loader("web_libs", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


web_libs = load_script()


def fake_build(src, work, prefix, jobs, logfile):
    builds = Path(os.environ["FAKE_BUILDS"])
    with open(builds, "a") as f:
        f.write("build\n")
    if os.environ.get("FAKE_FAIL"):
        raise web_libs.Failure("compiler failed")
    time.sleep(float(os.environ.get("FAKE_SECONDS", "0")))
    (prefix / "lib").mkdir(parents=True, exist_ok=True)
    (prefix / "include").mkdir(parents=True, exist_ok=True)
    (prefix / "lib/libfake.a").write_bytes(b"!<arch>\nfake")
    (prefix / "include/fake.h").write_text("int fake(void);\n")


class FakeLib(web_libs.Lib):
    def resolve(self):
        self.source, self.version = "fake", "1.0-1"


web_libs.LIBS = [FakeLib("Fake", "libfake-dev", fake_build)]
web_libs.fetch_sources = lambda libs, dest, logfile: {lib.name: dest for lib in libs}
web_libs.emscripten_version = lambda: "0.0.0 (test)"


def call(out_file):
    """One scripts/web-libs run in this process: its stdout, stderr and exit status to a file."""
    out, err = io.StringIO(), io.StringIO()
    sys.argv = ["web-libs", "--jobs", "1"]
    with redirect_stdout(out), redirect_stderr(err):
        try:
            rc = web_libs.main()
        except web_libs.Failure as e:
            print(f"web-libs: failed: {e}", file=sys.stderr)
            rc = 1
    Path(out_file).write_text(f"{rc}\n{out.getvalue()}\x00{err.getvalue()}")


class CacheTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)
        os.environ["XDG_CACHE_HOME"] = str(self.dir / "cache")
        os.environ["FAKE_BUILDS"] = str(self.dir / "builds")
        os.environ.pop("FAKE_FAIL", None)
        os.environ.pop("FAKE_SECONDS", None)
        self.runs = 0

    def tearDown(self):
        self.tmp.cleanup()

    def start(self):
        self.runs += 1
        out = self.dir / f"run{self.runs}"
        proc = multiprocessing.get_context("fork").Process(target=call, args=(out,))
        proc.start()
        return proc, out

    @staticmethod
    def result(proc, out):
        proc.join(30)
        rc, rest = out.read_text().split("\n", 1)
        stdout, stderr = rest.split("\x00")
        return int(rc), stdout.splitlines(), stderr.splitlines()

    def run_once(self):
        return self.result(*self.start())

    def builds(self):
        path = Path(os.environ["FAKE_BUILDS"])
        return len(path.read_text().splitlines()) if path.exists() else 0

    def root(self):
        return self.dir / "cache/tallgrass-web"

    def leftovers(self):
        return sorted(p.name for p in self.root().glob(".build-*"))

    def test_built_once_then_reused(self):
        rc, out, _ = self.run_once()
        self.assertEqual(rc, 0)
        prefix = Path(out[-1])
        self.assertEqual(prefix.parent, self.root())
        for name in ["lib/libfake.a", "include/fake.h", "TallgrassWebLibs.cmake", "versions.txt",
                     "lib/SDL2-js-functions.txt", "stamp.sha256"]:
            self.assertTrue((prefix / name).is_file(), name)
        self.assertIsNone(web_libs.damage(prefix))
        rc, again, err = self.run_once()
        self.assertEqual((rc, again[-1], self.builds()), (0, str(prefix), 1))
        self.assertEqual(err, [])

    def test_damaged_cache_is_rebuilt_with_one_line(self):
        damages = {
            "a library changed": lambda p: (p / "lib/libfake.a").write_bytes(b"truncated"),
            "a header lost": lambda p: (p / "include/fake.h").unlink(),
            "a stray file": lambda p: (p / "include/stray.h").write_text(""),
            "no stamp": lambda p: (p / "stamp.sha256").unlink(),
        }
        _, out, _ = self.run_once()
        prefix = Path(out[-1])
        for i, (what, damage) in enumerate(damages.items(), start=2):
            with self.subTest(what):
                damage(prefix)
                rc, out, err = self.run_once()
                self.assertEqual((rc, out[-1], self.builds()), (0, str(prefix), i))
                self.assertEqual(len([l for l in err if "damaged" in l]), 1, err)
                self.assertIsNone(web_libs.damage(prefix))

    def test_concurrent_calls_build_once(self):
        os.environ["FAKE_SECONDS"] = "1"
        first, second = self.start(), self.start()
        results = [self.result(*first), self.result(*second)]
        self.assertEqual([r[0] for r in results], [0, 0])
        self.assertEqual(results[0][1][-1], results[1][1][-1])
        self.assertEqual(self.builds(), 1)
        self.assertIsNone(web_libs.damage(Path(results[0][1][-1])))
        self.assertEqual(self.leftovers(), [])

    def test_failed_build_leaves_no_prefix_and_the_next_call_builds(self):
        os.environ["FAKE_FAIL"] = "1"
        rc, out, err = self.run_once()
        self.assertEqual((rc, out), (1, []))
        self.assertTrue(any("compiler failed" in l for l in err), err)
        self.assertEqual([p.name for p in self.root().iterdir() if not p.name.endswith(".lock")], [])
        del os.environ["FAKE_FAIL"]
        rc, out, _ = self.run_once()
        self.assertEqual(rc, 0)
        self.assertIsNone(web_libs.damage(Path(out[-1])))

    def test_abandoned_build_folders_are_removed_unless_live(self):
        _, out, _ = self.run_once()
        key = Path(out[-1]).name
        root = self.root()
        for name in [f".build-{key}-own", ".build-0123456789abcdef-gone", ".build-fedcba9876543210-live"]:
            (root / name / "work").mkdir(parents=True)
        with open(root / "fedcba9876543210.lock", "w") as live:
            fcntl.flock(live, fcntl.LOCK_EX)
            rc, _, _ = self.run_once()
        self.assertEqual((rc, self.leftovers()), (0, [".build-fedcba9876543210-live"]))


if __name__ == "__main__":
    unittest.main()
