#!/usr/bin/env python3
"""Fails when code writes to standard output or error other than through the diagnostics sink.

Problems and progress are told through core/diagnostics.h. Only the sink itself, the programs'
entries (engine/main.cpp, engine/content_check_main.cpp, which print their usage and report)
write to the streams themselves.

usage: check_diagnostics.py [source root]   (default: the repository this script is in)
"""
import pathlib
import re
import sys

FOLDERS = ["platform", "core", "components", "render", "world", "presentation", "actors", "behavior", "game", "engine"]
ALLOWED = {"core/diagnostics.cpp", "engine/main.cpp", "engine/content_check_main.cpp"}
WRITE = re.compile(
    # The stream objects, narrow and wide.
    r"\bstd::w?(cout|cerr|clog)\b"
    # Calls that always write to one.
    r"|\b(printf|vprintf|wprintf|puts|putchar|putwchar|perror)\s*\("
    # A standard stream or its descriptor named at all: fwrite(..., stdout), fputs(text, stderr),
    # write(STDERR_FILENO, ...); a FILE* or a descriptor of a real file is not one of them.
    r"|\b(stdout|stderr|STDOUT_FILENO|STDERR_FILENO)\b"
    # write(2) to descriptor 1 or 2 written as a number (not a member called write).
    r"|(?<![\w.>])(::)?write\s*\(\s*[12]\s*,")
# Comments and string and character literals, which may mention the streams without writing (a
# quote after a digit separates digits, 1'000).
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(\\.|[^"\\\n])*"|(?<![0-9A-Fa-f])\'(\\.|[^\'\\\n])*\'',
                      re.S)


# Another file put in place of a stream (a process that takes standard output away from itself or
# from a process it starts): nothing is written.
REPLACES_STREAM = re.compile(r"\bdup2\s*\([^,()]*,\s*(STDOUT_FILENO|STDERR_FILENO)\s*\)"
                             r"|\bposix_spawn_file_actions_addopen\s*\([^,()]*,\s*(STDOUT_FILENO|STDERR_FILENO)\s*,")


def code_of(text):
    """The text with comments, literals and stream replacements blanked out, its lines kept where
    they were."""
    blank = lambda match: re.sub(r"[^\n]", " ", match.group(0))
    return REPLACES_STREAM.sub(blank, NOT_CODE.sub(blank, text))


def check(root):
    faults = []
    for folder in FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(root).as_posix()
            if relative in ALLOWED:
                continue
            code = code_of(path.read_text(errors="replace"))
            # A call may span lines; each is named by the line it starts on.
            for number in sorted({code.count("\n", 0, match.start()) + 1 for match in WRITE.finditer(code)}):
                faults.append(f"{relative}:{number}: writes to a standard stream; tell it through core/diagnostics.h")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
