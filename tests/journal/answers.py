#!/usr/bin/env python3
"""Answers questions in the running program with the keyboard, as a child
does, waiting each time for what the screen shows (the program's list of
visible texts, QUILLMERE_VISIBLE_TEXTS), and says on its output what it did.

  answers.py --texts FILE --ts quillmere_de.ts --list WORDLIST
             [--answers N] [--pattern rm] [--progress] [--end] -- COMMAND...

The list's words must hold one letter only ("aa", "aaa", ...): every
question then blanks an "a", so "a" is right and "q" wrong. --pattern says
how the questions are answered in turn: r right the first time (a design,
ended with Space), m missed ("q" twice, then "Try another"). --progress
first opens Options and Progress from the introduction screen and prints
Progress's summary. Every message box is printed ("message: ...") and
closed with Enter. --end presses Esc at the end, which ends the program.
Printed, flushed at once: "answered r|m" just before the key that gives a
question's last answer is pressed: the program, killed at any moment, has
written at most the answers printed, and all but the last of them.
"""
import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "language"))
import screens  # noqa: E402


def say(text):
    print(text, flush=True)


class Child(screens.Session):
    def message_boxes(self, under="Form1"):
        """Closes every message box shown, printing it; whether there was one."""
        seen = False
        while True:
            lines = self.lines()
            boxes = [t for w, c, t in lines if w == "QMessageBox" and c == "qt_msgbox_label"]
            if not boxes:
                return seen
            seen = True
            say("message: " + boxes[0].replace("\n", " "))
            self.wait("the focus in the message", lambda l: any(w == "focus" and c == "QMessageBox"
                                                                 for w, c, t in l), 10)
            self.key("Return")
            self.wait("the message to close", lambda l: not any(w == "QMessageBox" and t == boxes[0]
                                                                for w, c, t in l), 10)
            self.back_to(under, "Quillmere")

    def question(self, lines):
        return (any(w == "focus" and t.startswith("Text1") for w, c, t in lines)
                and any(w == "Form1" and c == "Label2" and "_" in t for w, c, t in lines)
                and not any(w == "QMessageBox" for w, c, t in lines))

    def next_question(self):
        end = time.monotonic() + 60
        while time.monotonic() < end:
            self.message_boxes()
            if self.question(self.lines()):
                return self.settled("a question", self.question)
            time.sleep(0.1)
        self.wait("a question", self.question, 1)

    def missed(self):
        self.answer("q")
        hint = self.shows("Here is one more hint.")
        self.wait("the second hint", lambda l: hint(l) and any(w == "focus" and t.startswith("Text1")
                                                               for w, c, t in l), 20)
        self.answer("q", lambda: say("answered m"))
        self.wait("the answer", self.shows("Sorry!  The correct answer is:"), 20)
        told = self.message_boxes()
        self.wait("the focus on the next word", self.focus_on("Try another"), 10)
        self.key("Return")
        return told

    def right(self):
        self.answer("a", lambda: say("answered r"))
        # The design has the window once none of the main screen's controls shows.
        drawing = lambda lines: not any(w == "Form1" and c not in ("title",) for w, c, t in lines)
        told = False
        end = time.monotonic() + 20
        while time.monotonic() < end and not drawing(self.lines()):
            told = self.message_boxes() or told
            time.sleep(0.1)
        for _ in range(30):
            told = self.message_boxes() or told
            self.key("space")
            stop = time.monotonic() + 2
            while time.monotonic() < stop:
                if self.question(self.lines()) or any(w == "QMessageBox" for w, c, t in self.lines()):
                    return told
                time.sleep(0.1)
        self.wait("the next question after the design", self.question, 10)
        return told

    def progress(self):
        s = self.texts.shown
        self.press("Options...")
        self.wait("the focus in Options", lambda l: any(w == "focus" and c == "OptionsWindow" for w, c, t in l))
        self.press("Progress...")
        lines = self.wait("Progress", lambda l: any(c == "title" and t == s("Progress") for w, c, t in l))
        summary = re.compile(r"\d+ answers?\b|No answers")
        # The summary itself, not the week's line beside it.
        lines = self.wait("Progress's summary", lambda l: any(summary.search(t) for w, c, t in l
                                                               if w == "ProgressWindow" and c == "summaryLabel"))
        for w, c, t in lines:
            if w == "ProgressWindow" and c == "summaryLabel" and summary.search(t):
                say("progress: " + t.replace("\n", " "))
        self.close_progress_and_options()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--texts", required=True)
    parser.add_argument("--ts", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("--answers", type=int, default=0)
    parser.add_argument("--pattern", default="m")
    parser.add_argument("--progress", action="store_true")
    parser.add_argument("--end", action="store_true")
    parser.add_argument("--until-message", action="store_true")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    args.language, args.keys, args.pictures = "en", "x11", None
    child = Child(args)
    intro = child.shows("Let's get on with it...")
    # Started now (the introduction screen), or already at a question.
    lines = child.wait("the introduction screen or a question", lambda l: intro(l) or child.question(l))
    if intro(lines):
        # A message about the record comes once the list is read, over the introduction screen.
        child.wait("the word list's line", lambda l: any(c == "listLabel" for w, c, t in l))
        child.settled("the introduction screen", lambda l: any(c == "listLabel" for w, c, t in l), 10)
        child.message_boxes("Form2")
        if args.progress:
            child.progress()
        if args.answers > 0:
            child.press("Let's get on with it...")
    for n in range(1, args.answers + 1):
        child.next_question()
        kind = args.pattern[(n - 1) % len(args.pattern)]
        told = child.right() if kind == "r" else child.missed()
        if told and args.until_message:
            break
    if args.answers > 0:
        child.next_question()
    if args.end:
        child.key("Escape")
    say("done")


if __name__ == "__main__":
    main()
