"""Splits a header into tokens: the one place that knows how C++ writes comments, literals and
preprocessor lines, so nothing after it mistakes a `UPROPERTY(` in a string or a comment for code."""

import re

from errors import fail

IDENT = "ident"
NUMBER = "number"
STRING = "string"  # string and character literals, raw strings included, with any prefix
PUNCT = "punct"
PREPROCESSOR = "preprocessor"  # a whole directive, its continued lines included
LINE_COMMENT = "line comment"
BLOCK_COMMENT = "block comment"

_IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# A pp-number: digit separators and exponent signs belong to the number.
_NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*")
_RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}
_LITERAL_PREFIXES = {"u8", "u", "U", "L"}
# Only the punctuation the parser has to tell apart is joined; `>>` stays two tokens, so nested
# template arguments close one at a time.
_PUNCTUATION = ("...", "::", "->")


class Token:
    __slots__ = ("kind", "text", "line", "end_line", "start", "end", "first_on_line")

    def __init__(self, kind, text, line, start, end, first_on_line):
        self.kind = kind
        self.text = text
        self.line = line
        self.end_line = line + text.count("\n")
        self.start = start
        self.end = end
        self.first_on_line = first_on_line

    def is_punct(self, text):
        return self.kind == PUNCT and self.text == text

    def __repr__(self):
        return "Token(%s, %r, line %d)" % (self.kind, self.text, self.line)


class _Scanner:
    def __init__(self, text, path):
        self.text = text
        self.path = path
        self.pos = 0
        self.line = 1
        self.code_on_line = False
        self.tokens = []
        self.comments = []

    def add(self, kind, start):
        token = Token(kind, self.text[start:self.pos], self.line, start, self.pos, not self.code_on_line)
        self.line = token.end_line
        if kind in (LINE_COMMENT, BLOCK_COMMENT):
            self.comments.append(token)
        else:
            self.tokens.append(token)
            self.code_on_line = True

    def newline(self):
        self.pos += 1
        self.line += 1
        self.code_on_line = False

    def run(self):
        text = self.text
        n = len(text)
        while self.pos < n:
            c = text[self.pos]
            if c == "\n":
                self.newline()
            elif c in " \t\r\f\v":
                self.pos += 1
            elif text.startswith("\\\n", self.pos):
                self.pos += 2
                self.line += 1
            elif text.startswith("//", self.pos):
                start = self.pos
                self.skip_line_comment()
                self.add(LINE_COMMENT, start)
            elif text.startswith("/*", self.pos):
                start = self.pos
                self.skip_block_comment()
                self.add(BLOCK_COMMENT, start)
            elif c == "#" and not self.code_on_line:
                self.directive()
            elif c == '"' or c == "'":
                start = self.pos
                self.skip_quoted()
                self.add(STRING, start)
            elif c.isdigit() or (c == "." and self.pos + 1 < n and text[self.pos + 1].isdigit()):
                start = self.pos
                self.pos = _NUMBER.match(text, self.pos).end()
                self.add(NUMBER, start)
            elif c == "_" or c.isalpha():
                start = self.pos
                self.pos = _IDENT.match(text, self.pos).end()
                word = text[start:self.pos]
                after = text[self.pos] if self.pos < n else ""
                if word in _RAW_PREFIXES and after == '"':
                    self.skip_raw_string(start)
                    self.add(STRING, start)
                elif word in _LITERAL_PREFIXES and after in ('"', "'"):
                    self.skip_quoted()
                    self.add(STRING, start)
                else:
                    self.add(IDENT, start)
            else:
                start = self.pos
                self.pos += next((len(p) for p in _PUNCTUATION if text.startswith(p, self.pos)), 1)
                self.add(PUNCT, start)
        return self.tokens, self.comments

    def skip_line_comment(self):
        text = self.text
        while True:
            end = text.find("\n", self.pos)
            if end < 0:
                self.pos = len(text)
                return
            # A backslash at the end of a `//` line carries the comment on to the next line.
            if text[end - 1] == "\\":
                self.pos = end + 1
                continue
            self.pos = end
            return

    def skip_block_comment(self):
        end = self.text.find("*/", self.pos + 2)
        if end < 0:
            fail(self.path, self.line, "unterminated comment")
        self.pos = end + 2

    def skip_quoted(self):
        text = self.text
        quote = text[self.pos]
        i = self.pos + 1
        while i < len(text) and text[i] != quote:
            if text[i] == "\n":
                break
            if text[i] == "\\":
                i += 1
            i += 1
        if i >= len(text) or text[i] != quote:
            fail(self.path, self.line, "unterminated %s literal" % ("string" if quote == '"' else "character"))
        self.pos = i + 1

    def skip_raw_string(self, start):
        text = self.text
        open_paren = text.find("(", self.pos + 1)
        delimiter = text[self.pos + 1:open_paren] if open_paren >= 0 else None
        if delimiter is None or len(delimiter) > 16 or re.search(r"[\s\\)]", delimiter):
            fail(self.path, self.line, "cannot read the raw string literal")
        end = text.find(")" + delimiter + '"', open_paren + 1)
        if end < 0:
            fail(self.path, self.line, "unterminated raw string literal")
        self.pos = end + len(delimiter) + 2

    def directive(self):
        """A directive runs to the end of its line, over continued lines and block comments; a
        `//` comment ends it."""
        text = self.text
        start = self.pos
        n = len(text)
        while self.pos < n:
            c = text[self.pos]
            if c == "\n":
                break
            if text.startswith("\\\n", self.pos):
                self.pos += 2
            elif text.startswith("//", self.pos):
                break
            elif text.startswith("/*", self.pos):
                self.skip_block_comment()
            elif c == '"' or (c == "'" and not text[self.pos - 1].isalnum()):
                # `#error don't` is no character literal; a quote after a letter or digit is text.
                self.skip_quoted()
            else:
                self.pos += 1
        end = self.pos
        while end > start and text[end - 1] in " \t\r":
            end -= 1
        self.pos = end
        self.add(PREPROCESSOR, start)


def tokenize(text, path):
    """Returns (code tokens, comments), each in source order."""
    return _Scanner(text, path).run()


def spell(tokens):
    """The tokens as source text, with one space wherever the source had whitespace or a comment
    between two of them."""
    out = []
    previous = None
    for token in tokens:
        if previous is not None and token.start > previous.end:
            out.append(" ")
        out.append(token.text)
        previous = token
    return "".join(out)


_OPENERS = {"(": ")", "[": "]", "{": "}"}


def matching(tokens, index, path):
    """The index of the bracket closing the one at `index`."""
    opener = tokens[index].text
    closer = _OPENERS[opener]
    depth = 0
    for i in range(index, len(tokens)):
        token = tokens[i]
        if token.kind != PUNCT:
            continue
        if token.text == opener:
            depth += 1
        elif token.text == closer:
            depth -= 1
            if depth == 0:
                return i
    fail(path, tokens[index].line, "unbalanced parentheses")


def split_top_level(tokens, separator=",", angles=False):
    """Splits at separators outside brackets (and outside template arguments when `angles`)."""
    parts = [[]]
    depth = 0
    for token in tokens:
        if token.kind == PUNCT:
            if token.text in "([{" or (angles and token.text == "<"):
                depth += 1
            elif token.text in ")]}" or (angles and token.text == ">"):
                depth -= 1
            elif token.text == separator and depth == 0:
                parts.append([])
                continue
        parts[-1].append(token)
    return parts
