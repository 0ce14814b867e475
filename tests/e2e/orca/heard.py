"""What Orca said, read from its debug file (orca_logged.py): every
SPEECH OUTPUT: '...' line after the first MARK utterances, as one text.

  heard.py LOG count                     how many utterances so far
  heard.py LOG said MARK                 what was said since, one a line
  heard.py LOG in-order MARK TEXT...     whether each TEXT was said, in order
  heard.py LOG times MARK TEXT           how often TEXT was said"""

import re
import sys

# The utterance, which may run over several lines (the About box's text
# does), and after it the voice Orca chose, which may be quoted too.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?(?:\{[^\n]*\}|\[[^\n]*\])?$",
                       re.MULTILINE | re.DOTALL)


def utterances(path):
    with open(path, encoding="utf-8", errors="replace") as log:
        # Orca indents the lines after the first of a long entry.
        return [re.sub(r"\n\s*", " ", m.group(1)) for m in UTTERANCE.finditer(log.read())]


def main():
    path, command = sys.argv[1], sys.argv[2]
    said = utterances(path)
    if command == "count":
        print(len(said))
        return 0
    since = said[int(sys.argv[3]):]
    if command == "said":
        print("\n".join(since))
        return 0
    text = " | ".join(since)
    if command == "times":
        print(text.count(sys.argv[4]))
        return 0
    at = 0
    for wanted in sys.argv[4:]:
        found = text.find(wanted, at)
        if found < 0:
            return 1
        at = found + len(wanted)
    return 0


sys.exit(main())
