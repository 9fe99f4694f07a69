#!/usr/bin/env python3
"""Compiles one file of the plug-in's Source/ on its own, as its module compiles it, with nothing
pre-included: a header through a translation unit that includes only it, a source file as it is.

The real editor builds with a shared precompiled header that may hide a missing include; this build
has none, and a header was never compiled on its own. So each file must name what it uses.

usage: compile_alone.py <compile_commands.json> <module name> <file>
"""

import json
import os
import shlex
import subprocess
import sys


def module_command(commands, module, module_dir):
    """The compile command of one of the module's own source files (not generated glue)."""
    marker = "CMakeFiles/%s.dir/" % module
    for entry in commands:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        output = entry.get("output") or (arguments[arguments.index("-o") + 1] if "-o" in arguments else "")
        if entry["file"].startswith(module_dir + os.sep) and marker in output:
            return entry["directory"], arguments
    return None, None


def main():
    compile_commands, module, path = sys.argv[1:4]
    path = os.path.abspath(path)
    module_dir = os.path.dirname(os.path.dirname(path)) if os.path.basename(os.path.dirname(path)) in ("Public", "Private", "Classes") else os.path.dirname(path)
    with open(compile_commands, encoding="utf-8") as handle:
        commands = json.load(handle)
    directory, arguments = module_command(commands, module, module_dir)
    if arguments is None:
        sys.stderr.write("no compile command for module %s in %s\n" % (module, compile_commands))
        return 2

    # Keep the compiler, the definitions, include paths and warning flags; drop the file, the output
    # and anything that would pre-include a header.
    kept = [arguments[0]]
    skip = False
    for argument in arguments[1:]:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-c", "-include", "-MF", "-MT", "-MQ"):
            skip = argument != "-c"
            continue
        if argument.startswith("-include") or argument in ("-MD", "-MMD") or argument.endswith((".cpp", ".cc")):
            continue
        kept.append(argument)

    if path.endswith(".h"):
        source = '#include "%s"\n' % path
        command = kept + ["-fsyntax-only", "-x", "c++", "-"]
    else:
        source = None
        command = kept + ["-fsyntax-only", path]
    result = subprocess.run(command, cwd=directory, input=source, text=True, capture_output=True)
    sys.stdout.write(result.stdout)
    sys.stderr.write(result.stderr)
    if result.returncode != 0:
        sys.stderr.write("%s does not compile on its own in module %s\n" % (os.path.relpath(path), module))
    return result.returncode


if __name__ == "__main__":
    sys.exit(main())
