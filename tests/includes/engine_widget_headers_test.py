#!/usr/bin/env python3
"""An engine library's own compile command, taken from compile_commands.json, compiles a small source
that includes nothing of the widgets, and stops with an error on every way of naming a header of Qt
Widgets or Qt PrintSupport: the build itself keeps widgets out of the engines, whatever their links bring.

Usage: engine_widget_headers_test.py COMPILE_COMMANDS ENGINE_LIBRARY
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

ALLOWED = '#include <cstddef>\nstd::size_t Probe();\n'
WIDGET_INCLUDES = ('<QtWidgets/QLabel>', '<QLabel>', '<QtWidgets>', '<QtPrintSupport/QPrinter>', '<QPrinter>')
# Stripped from a compile command: the object it writes and the source it reads.
ARGUMENTS_WITH_VALUE = {'-o', '-c', '-MT', '-MF', '-MQ'}
FLAGS_DROPPED = {'-MD', '-MMD'}


def compile_command(entries, library):
    """The compiler and options of the first source of library, without its input and output."""
    marker = f'CMakeFiles/{library}.dir/'
    for entry in entries:
        arguments = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
        if not any(marker in argument for argument in arguments):
            continue
        kept, skip = [], False
        for argument in arguments:
            if skip:
                skip = False
            elif argument in ARGUMENTS_WITH_VALUE:
                skip = True
            elif argument not in FLAGS_DROPPED:
                kept.append(argument)
        if os.path.basename(kept[0]) == 'ccache':
            kept = kept[1:]
        return kept, entry['directory']
    return None, None


def compiles(command, directory, text, folder):
    source = os.path.join(folder, 'probe.cpp')
    with open(source, 'w', encoding='utf-8') as probe:
        probe.write(text)
    run = subprocess.run(command + ['-fsyntax-only', source], cwd=directory, capture_output=True, text=True)
    return run.returncode == 0, run.stderr


def main():
    commands_path, library = sys.argv[1:3]
    with open(commands_path, encoding='utf-8') as commands_file:
        command, directory = compile_command(json.load(commands_file), library)
    if command is None:
        print(f'{library}: no compile command')
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        ok, errors = compiles(command, directory, ALLOWED, folder)
        if not ok:
            print(f'{library}: a source without widgets does not compile:\n{errors}')
            return 1
        for include in WIDGET_INCLUDES:
            ok, errors = compiles(command, directory, f'#include {include}\n', folder)
            if ok:
                failures.append(f'#include {include} compiles')
            elif 'widget header' not in errors and 'No such file' not in errors:
                failures.append(f'#include {include} fails for another reason:\n{errors}')
    for failure in failures:
        print(f'{library}: {failure}')
    print(f'{library}: {len(WIDGET_INCLUDES)} widget includes, {len(failures)} compiled or failed otherwise')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
