#!/usr/bin/env python3
"""The stand-in's header tool: writes the reflection glue for UCLASS/USTRUCT declarations.

For every reflected header `X.h` it writes `X.generated.h` (the macros that GENERATED_BODY and
UCLASS expand to) and `X.gen.cpp` (the constant records, construct functions and static
registration), and once per module `<Module>.init.gen.cpp` with the package record. The records
have the layout the engine's `UECodeGen_Private` structures take.

Usage:
  header_tool.py --module M --package /Script/M --package-flags 0x10 --module-dir DIR
                 --api-macro M_API --out OUTDIR header.h...

A declaration the tool does not understand stops it with `file:line: error: ...`.

The work is split by job: lexer.py (tokens), declarations.py (the parser), specifiers.py (one
table per kind of specifier), property_types.py (what a type makes of a property), glue.py (the
text written).
"""

import argparse
import os
import sys

# The tool runs from the source tree at every build; compiled caches would land there.
sys.dont_write_bytecode = True

from errors import ToolError  # noqa: E402
from glue import Generator  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--module", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--package-flags", required=True)
    parser.add_argument("--module-dir", required=True)
    parser.add_argument("--api-macro", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("headers", nargs="+")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    generator = Generator(args)
    headers_text = []
    cpp_text = []
    try:
        # File-name order: the order in which the classes register at load.
        for header in sorted(args.headers, key=lambda h: (os.path.basename(h), h)):
            h, c = generator.generate_header(header, args.out)
            headers_text.append(h)
            cpp_text.append(c)
        generator.generate_init(args.out, "".join(headers_text), "".join(cpp_text))
    except ToolError as error:
        print(str(error), file=sys.stderr)
        return 1
    except OSError as error:
        print("header_tool: error: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
