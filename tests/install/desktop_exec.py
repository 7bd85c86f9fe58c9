#!/usr/bin/env python3
"""Prints, one per line, the command line a launcher runs for a desktop entry opened with a file.

    desktop_exec.py ENTRY.desktop FILE

Reads the Exec key of the [Desktop Entry] group the way the desktop entry rules say a launcher
must: the string escapes of the value first, then the split into arguments with double-quoted
arguments and their backslash escapes, then the field codes (%f and the like become FILE, %%
becomes %). A mistake in how our entry quotes the program folder shows up as a wrong argument.
"""
import sys

STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
QUOTED_ESCAPES = '"`$\\'


def exec_value(path):
    in_entry = False
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if line.startswith("["):
                in_entry = line == "[Desktop Entry]"
            elif in_entry and line.startswith("Exec="):
                return line[len("Exec="):]
    sys.exit("no Exec key in " + path)


def unescape_string(value):
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in STRING_ESCAPES:
            out.append(STRING_ESCAPES[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def split_arguments(command):
    """Returns (text, quoted) pairs; field codes are only honoured outside quotes."""
    arguments, current, quoted, in_quotes, i = [], [], False, False, 0
    while i < len(command):
        c = command[i]
        if in_quotes:
            if c == "\\" and i + 1 < len(command) and command[i + 1] in QUOTED_ESCAPES:
                current.append(command[i + 1])
                i += 1
            elif c == '"':
                in_quotes = False
            else:
                current.append(c)
        elif c == '"':
            in_quotes = quoted = True
        elif c == " ":
            if current or quoted:
                arguments.append(("".join(current), quoted))
            current, quoted = [], False
        else:
            current.append(c)
        i += 1
    if in_quotes:
        sys.exit("unbalanced quotes in Exec")
    if current or quoted:
        arguments.append(("".join(current), quoted))
    return arguments


def expand(argument, file_path):
    text, quoted = argument
    if not quoted and text in ("%f", "%F", "%u", "%U"):
        return [file_path]
    out, i = [], 0
    while i < len(text):
        if text[i] == "%" and i + 1 < len(text):
            code = text[i + 1]
            if code == "%":
                out.append("%")
            elif code in "fFuU":
                sys.exit("field code %" + code + " inside an argument")
            i += 2  # other field codes (%i, %c, %k) expand to nothing here
        else:
            out.append(text[i])
            i += 1
    return ["".join(out)]


def main():
    entry, file_path = sys.argv[1], sys.argv[2]
    argv = []
    for argument in split_arguments(unescape_string(exec_value(entry))):
        argv.extend(expand(argument, file_path))
    sys.stdout.write("".join(arg + "\n" for arg in argv))


if __name__ == "__main__":
    main()
