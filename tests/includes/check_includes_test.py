#!/usr/bin/env python3
"""The include check on a small tree that breaks each rule once: it must report exactly the lines of
expected.txt and fail."""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
tool, data = sys.argv[1], os.path.join(here, 'data')
run = subprocess.run([sys.executable, tool, '--root', os.path.join(data, 'tree'),
                      '--widget-headers', os.path.join(data, 'qt', 'QtWidgets')],
                     capture_output=True, text=True)
with open(os.path.join(data, 'expected.txt'), encoding='utf-8') as expected_file:
    expected = expected_file.read()
failed = False
if run.returncode != 1:
    print(f'exit status {run.returncode}, expected 1\n{run.stderr}')
    failed = True
if run.stdout != expected:
    got, want = run.stdout.splitlines(), expected.splitlines()
    print('missing:\n  ' + '\n  '.join(line for line in want if line not in got))
    print('unexpected:\n  ' + '\n  '.join(line for line in got if line not in want))
    failed = True
sys.exit(1 if failed else 0)
