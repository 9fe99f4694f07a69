"""The header tool reads what the compiler reads: a reflection macro in a string, a comment or a
directive is no declaration, and lines after multi-line tokens keep their numbers."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.environ["KELVIMO_HEADER_TOOL_DIR"])

from declarations import parse_header  # noqa: E402
from errors import ToolError  # noqa: E402

PROLOG = '#pragma once\n#include "fixture.generated.h"\n\nUCLASS()\nclass UFixture : public UObject\n{\n\tGENERATED_BODY()\n'
BODY_FIRST_LINE = PROLOG.count("\n") + 1

# (name, class body, property names, {property: metadata it must carry}, error line or None)
ROWS = [
    ("macro inside a string literal",
     '\tUPROPERTY()\n\tFString Text = TEXT("x; UPROPERTY(Sparkly) int32 Y; }");\n',
     ["Text"], {}, None),
    ("macro inside line and block comments",
     "\t// UPROPERTY(Sparkly) {\n\t/* UPROPERTY(Sparkly)\n\t   } */\n\tint32 NotReflected;\n\tUPROPERTY()\n\tint32 Reflected;\n",
     ["Reflected"], {}, None),
    ("raw string holding quotes, braces and a macro",
     '\tUPROPERTY()\n\tFString Raw = TEXT(R"x(a "quoted" )" UPROPERTY( { )x");\n\tUPROPERTY()\n\tint32 After;\n',
     ["Raw", "After"], {}, None),
    ("directive continued over lines",
     "#define REFLECT_NOTHING(Name) \\\n\tUPROPERTY(Sparkly) \\\n\tint32 Name; {\n\tUPROPERTY()\n\tint32 After;\n",
     ["After"], {}, None),
    ("line comment continued by a backslash",
     "\t// a note \\\n\tUPROPERTY(Sparkly)\n\tint32 NotReflected;\n\tUPROPERTY()\n\tint32 After;\n",
     ["After"], {}, None),
    ("character literals and digit separators",
     "\tstatic constexpr char Quote = '\"';\n\tstatic constexpr char Open = '{';\n\tstatic constexpr int32 Big = 1'000'000;\n"
     "\tUPROPERTY()\n\tint32 After;\n",
     ["After"], {}, None),
    ("nested parentheses in metadata",
     '\tUPROPERTY(EditAnywhere, Category = "A|B", meta = (EditCondition = "(bA && (bB || bC))", Tip = Fn(1, (2)), Hidden))\n'
     "\tint32 Value;\n",
     ["Value"], {"Value": {"EditCondition": "(bA && (bB || bC))", "Tip": "Fn(1, (2))", "Hidden": "true", "Category": "A|B"}}, None),
    ("comments above a property, and one after a directive that is not",
     "\t/** The value. */\n\tUPROPERTY()\n\tint32 Value;\n#if 1 // not a tooltip\n\tUPROPERTY()\n\tint32 Other;\n#endif\n",
     ["Value", "Other"], {"Value": {"ToolTip": "The value."}, "Other": {"ToolTip": None}}, None),
    ("line numbers after a raw string and a continued directive",
     '\tFString Raw = TEXT(R"(one\ntwo\nthree)");\n#define LONG \\\n\tcontinued\n\tUPROPERTY(Sparkly)\n\tint32 Value;\n',
     [], {}, BODY_FIRST_LINE + 5),
    ("unterminated string", '\tFString Text = TEXT("no end);\n', [], {}, BODY_FIRST_LINE),
    ("unterminated block comment", "\tint32 A;\n\t/* no end\n", [], {}, BODY_FIRST_LINE + 1),
]


class HeaderToolTokens(unittest.TestCase):
    def test_hard_cases(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "fixture.h")
            for name, body, properties, meta, error_line in ROWS:
                with self.subTest(name):
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(PROLOG + body + "};\n")
                    if error_line is not None:
                        with self.assertRaises(ToolError) as raised:
                            parse_header(path)
                        self.assertIn("%s:%d: error:" % (path, error_line), str(raised.exception))
                        continue
                    (declaration,) = parse_header(path)
                    self.assertEqual([p.name for p in declaration.properties], properties)
                    for prop in declaration.properties:
                        for key, value in meta.get(prop.name, {}).items():
                            self.assertEqual(prop.meta.get(key), value, key)


if __name__ == "__main__":
    unittest.main()
