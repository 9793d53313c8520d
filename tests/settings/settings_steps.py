#!/usr/bin/env python3
"""Steps of the settings session (settings_session.sh), taken as a person
takes them, with the keyboard, on the program's own screens as it lists them
(QUILLMERE_VISIBLE_TEXTS): the language session's way (screens.py).

  settings_steps.py tick TEXTS CAPTION -- COMMAND...   Options opened if need be, the box ticked
  settings_steps.py told TEXTS FRAGMENT -- COMMAND...  a message holding FRAGMENT shown, closed with Return
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "language"))
from screens import Session  # noqa: E402

TS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "translations", "quillmere_de.ts")


def in_options(lines):
    return any(w == "OptionsWindow" for w, c, t in lines)


def tick(s, caption):
    if not in_options(s.lines()):
        s.wait("the introduction screen", s.shows("Let's get on with it..."))
        s.press("Options...")
        s.wait("Options", in_options)
    s.back_to("OptionsWindow", "Options")
    s.press(caption)


def told(s, fragment):
    s.wait(f"a message saying {fragment!r}", lambda l: any(fragment in t for w, c, t in l if w != "focus"))
    s.key("Return")
    s.wait("the message to close", lambda l: not any(fragment in t for w, c, t in l if w != "focus"), 10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("step", choices=["tick", "told"])
    parser.add_argument("texts")
    parser.add_argument("what")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    s = Session(argparse.Namespace(texts=args.texts, ts=TS, language="en", keys="x11", list=None, pictures=None,
                                   command=args.command))
    {"tick": tick, "told": told}[args.step](s, args.what)


if __name__ == "__main__":
    main()
