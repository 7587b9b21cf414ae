# Where the content scripts write: the repository, or CONTENT_OUT=DIR instead (what the test
# content_in_sync does, to compare what they write with what is committed).
import os
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = pathlib.Path(os.environ.get("CONTENT_OUT") or ROOT)


def write(rel, text):
    path = OUT / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
