#!/usr/bin/env python3
"""Reads a module's `<Name>.Build.cs` as UnrealBuildTool would for one kind of target.

The rules are C#; this reader runs the part of them that module rules use here: the dependency lists
(`PublicDependencyModuleNames` / `PrivateDependencyModuleNames`, `.Add("X")` and
`.AddRange(new string[] { ... })`), `if (...) { ... } else { ... }` on the target, and
`throw new BuildException("...")`. Anything else that would change the lists (another condition,
another list being filled from a variable, a statement it does not know) stops it with the file and
line, rather than reading a guess.

Output (stdout), one line each: `PUBLIC;<names...>` and `PRIVATE;<names...>`.
Exit status 1 with `<file>:<line>: error: ...` on stderr when the rules fail or cannot be read.
"""

import argparse
import re
import sys

TARGET_TYPES = ("Editor", "Game", "Client", "Server", "Program")

# Properties of ReadOnlyTargetRules the rules may test, per target type.
def target_properties(target_type):
    return {
        "Target.bBuildEditor": target_type == "Editor",
        "Target.bBuildWithEditorOnlyData": target_type in ("Editor", "Program"),
        "Target.Type": target_type,
    }


class RulesError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


def strip_comments(text):
    """Blanks out comments, keeping line numbers and string literals."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join("\n" if ch == "\n" else " " for ch in text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


TOKEN = re.compile(r'\s*(?:(?P<string>"(?:[^"\\]|\\.)*")|(?P<word>[A-Za-z_][A-Za-z0-9_.]*)|(?P<op>==|!=|&&|\|\||[{}()\[\];,!=:]))')


def tokenize(text):
    tokens = []
    pos = 0
    line = 1
    while pos < len(text):
        match = TOKEN.match(text, pos)
        if not match or match.end() == pos:
            rest = text[pos:].lstrip()
            if not rest:
                break
            line += text[pos:len(text) - len(rest)].count("\n")
            raise RulesError(line, "cannot read %r" % rest.split("\n", 1)[0][:40])
        line += text[pos:match.start(match.lastgroup)].count("\n")
        kind = match.lastgroup
        tokens.append((kind, match.group(kind), line))
        pos = match.end()
    return tokens


class Reader:
    def __init__(self, tokens, target_type):
        self.tokens = tokens
        self.pos = 0
        self.properties = target_properties(target_type)
        self.target_type = target_type
        self.lists = {"Public": [], "Private": []}

    def peek(self, offset=0):
        index = self.pos + offset
        return self.tokens[index] if index < len(self.tokens) else ("end", "", self.tokens[-1][2] if self.tokens else 1)

    def take(self, value=None):
        token = self.peek()
        if value is not None and token[1] != value:
            raise RulesError(token[2], "expected '%s', found '%s'" % (value, token[1]))
        self.pos += 1
        return token

    def read(self):
        # using ...; public class X : ModuleRules { public X(ReadOnlyTargetRules Target) : base(Target) { body } }
        while self.peek()[1] != "{":
            if self.peek()[0] == "end":
                raise RulesError(self.peek()[2], "no module rules class")
            self.take()
        self.take("{")
        while not (self.peek()[1] == ":" and self.peek(1)[1] == "base"):
            if self.peek()[0] == "end":
                raise RulesError(self.peek()[2], "no rules constructor")
            self.take()
        while self.peek()[1] != "{":
            self.take()
        self.block(active=True)
        return self.lists

    def block(self, active):
        self.take("{")
        while self.peek()[1] != "}":
            if self.peek()[0] == "end":
                raise RulesError(self.peek()[2], "a block is not closed")
            self.statement(active)
        self.take("}")

    def statement(self, active):
        kind, value, line = self.peek()
        if value == "if":
            self.take()
            self.take("(")
            condition = self.condition()
            self.take(")")
            self.branch(active and condition)
            if self.peek()[1] == "else":
                self.take()
                if self.peek()[1] == "if":
                    self.statement(active and not condition)
                else:
                    self.branch(active and not condition)
            return
        if value == "throw":
            self.take()
            self.take("new")
            exception = self.take()[1]
            self.take("(")
            message = self.take()
            if message[0] != "string":
                raise RulesError(line, "the rules throw a message that is not a plain string")
            self.take(")")
            self.take(";")
            if active:
                raise RulesError(line, "%s for a %s target: %s" % (exception, self.target_type, message[1][1:-1]))
            return
        match = re.fullmatch(r"(Public|Private)DependencyModuleNames\.(Add|AddRange)", value) if kind == "word" else None
        if match:
            self.take()
            names = self.names(line, match.group(2))
            self.take(";")
            if active:
                self.lists[match.group(1)].extend(names)
            return
        if kind == "word" and re.fullmatch(r"PCHUsage|bEnforceIWYU|IWYUSupport|bUseUnity|CppStandard|DefaultBuildSettings", value):
            # Settings of the module's own compile that change nothing this build reads.
            while self.take()[1] != ";":
                pass
            return
        raise RulesError(line, "the stand-in's rules reader does not know the statement beginning '%s'" % value)

    def branch(self, active):
        if self.peek()[1] != "{":
            raise RulesError(self.peek()[2], "write the branch of an if in braces")
        self.block(active)

    def names(self, line, method):
        self.take("(")
        names = []
        if method == "AddRange":
            self.take("new")
            if self.take()[1] != "string":
                raise RulesError(line, "AddRange takes a new string[] { ... } here")
            self.take("[")
            self.take("]")
            self.take("{")
            while self.peek()[1] != "}":
                token = self.take()
                if token[0] != "string":
                    raise RulesError(token[2], "module names must be string literals, not '%s'" % token[1])
                names.append(token[1][1:-1])
                if self.peek()[1] == ",":
                    self.take()
            self.take("}")
        else:
            token = self.take()
            if token[0] != "string":
                raise RulesError(token[2], "module names must be string literals, not '%s'" % token[1])
            names.append(token[1][1:-1])
        self.take(")")
        return names

    # condition := term (('&&' | '||') term)*, evaluated left to right with && before ||.
    def condition(self):
        any_true = False
        all_true = self.term()
        while self.peek()[1] in ("&&", "||"):
            operator = self.take()[1]
            value = self.term()
            if operator == "&&":
                all_true = all_true and value
            else:
                any_true = any_true or all_true
                all_true = value
        return any_true or all_true

    def term(self):
        kind, value, line = self.peek()
        if value == "!":
            self.take()
            return not self.term()
        if value == "(":
            self.take()
            result = self.condition()
            self.take(")")
            return result
        if value not in self.properties:
            raise RulesError(line, "the stand-in's rules reader cannot evaluate '%s'" % value)
        self.take()
        current = self.properties[value]
        if self.peek()[1] in ("==", "!="):
            operator = self.take()[1]
            other = self.take()
            if other[1] in ("true", "false"):
                expected = other[1] == "true"
            elif other[1].startswith("TargetType.") and other[1][len("TargetType."):] in TARGET_TYPES:
                expected = other[1][len("TargetType."):]
            else:
                raise RulesError(other[2], "the stand-in's rules reader cannot compare with '%s'" % other[1])
            return (current == expected) == (operator == "==")
        if not isinstance(current, bool):
            raise RulesError(line, "'%s' is not a condition by itself" % value)
        return current


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--target-type", default="Editor", choices=TARGET_TYPES)
    parser.add_argument("rules")
    args = parser.parse_args()
    with open(args.rules, encoding="utf-8") as handle:
        text = handle.read()
    try:
        lists = Reader(tokenize(strip_comments(text)), args.target_type).read()
    except RulesError as error:
        sys.stderr.write("%s:%d: error: %s\n" % (args.rules, error.line, error))
        return 1
    print("PUBLIC;" + ";".join(lists["Public"]))
    print("PRIVATE;" + ";".join(lists["Private"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
