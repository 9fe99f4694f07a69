"""Reads a header's tokens into the declarations the reflection macros annotate: UCLASS and
USTRUCT types, their UPROPERTY members and UFUNCTION native events, their GENERATED_BODY and the
constructors the glue must not declare again."""

import bisect
import re

from errors import fail
from flags import ACCESS_FLAGS, CLASS_MatchedSerializers, CLASS_Native, STRUCT_NativeAndKnown
from lexer import BLOCK_COMMENT, IDENT, matching, spell, split_top_level, tokenize
from property_types import Property, classify, type_arguments
from specifiers import (CLASS_SPECIFIERS, FUNCTION_SPECIFIERS, PROPERTY_SPECIFIERS, STRUCT_SPECIFIERS,
                        check_metadata, read_specifiers)

TYPE_MACROS = ("UCLASS", "USTRUCT", "UENUM")
BODY_MACROS = {
    "GENERATED_BODY": False,
    "GENERATED_USTRUCT_BODY": False,
    "GENERATED_UCLASS_BODY": True,
    "GENERATED_BODY_LEGACY": True,
}  # name: whether it is the legacy body (public, with the initializer constructor declared)


class Function:
    def __init__(self):
        self.name = ""
        self.line = 0
        self.return_type = ""
        self.params = []  # (declaration text, name)
        self.param_types = []  # the type of each parameter, as written
        self.const = False
        self.static = False
        self.access = "public"
        self.kind = ""  # NativeEvent or Callable
        self.specifier_meta = {}
        self.meta = {}


class Declaration:
    def __init__(self):
        self.kind = ""  # class or struct
        self.name = ""
        self.api = ""
        self.base = ""
        self.macro_line = 0
        self.body_line = 0
        self.legacy_body = False
        self.meta = {}  # from meta = (...) and the comment above
        self.specifier_meta = {}  # from specifiers, which win over both
        self.properties = []
        self.functions = []
        self.declares_initializer_ctor = False
        self.declares_default_ctor = False
        self.declares_vtable_ctor = False
        self.within = ""
        self.config = ""
        self.noexport = False
        self.class_flags = CLASS_MatchedSerializers | CLASS_Native
        self.static_flags = 0
        self.struct_flags = STRUCT_NativeAndKnown


# --- Comments above a declaration ---------------------------------------------------------------

class _DocComments:
    def __init__(self, comments, tokens):
        self.comments = comments
        self.starts = [c.start for c in comments]
        self.tokens = tokens
        self.token_starts = [t.start for t in tokens]

    def _alone(self, comment):
        """Nothing but whitespace shares the comment's first and last lines."""
        if not comment.first_on_line:
            return False
        i = bisect.bisect_left(self.token_starts, comment.end)
        after_line = self.tokens[i].line if i < len(self.tokens) else None
        j = bisect.bisect_left(self.starts, comment.end)
        if j < len(self.comments) and (after_line is None or self.comments[j].start < self.tokens[i].start):
            after_line = self.comments[j].line
        return after_line is None or after_line > comment.end_line

    def above(self, token):
        """The comment lines directly above `token`: (Comment, ToolTip) or None. Consecutive `//`
        lines are taken together, and one block comment above them ends the run."""
        collected = []
        line = token.line
        i = bisect.bisect_left(self.starts, token.start) - 1
        while i >= 0:
            comment = self.comments[i]
            if comment.end_line != line - 1 or not self._alone(comment):
                break
            collected.insert(0, comment)
            line = comment.line
            if comment.kind == BLOCK_COMMENT:
                break
            i -= 1
        if not collected:
            return None
        lines = [raw.strip() for comment in collected for raw in comment.text.split("\n")]
        text = "".join(line + "\n" for line in lines)
        tips = []
        for line in lines:
            if line.startswith("//"):
                tip = line[2:]
            else:
                tip = re.sub(r"^/\*+", "", line)
                tip = re.sub(r"\*+/$", "", tip)
                tip = re.sub(r"^\*+", "", tip.strip())
            tip = tip.strip()
            if tip:
                tips.append(tip)
        return text, "\n".join(tips)


# --- Members ------------------------------------------------------------------------------------

def _without_trailing_braces(tokens):
    """Drops a brace initialiser at the end of a member declaration."""
    if not tokens or not tokens[-1].is_punct("}"):
        return tokens
    depth = 0
    for i in range(len(tokens) - 1, -1, -1):
        if tokens[i].is_punct("}"):
            depth += 1
        elif tokens[i].is_punct("{"):
            depth -= 1
            if depth == 0:
                return tokens[:i]
    return tokens


def parse_property(path, tokens, line, access, specifiers, meta, comment):
    prop = Property()
    prop.line = line
    prop.flags = ACCESS_FLAGS[access]
    check_metadata("property", meta, path, line)
    PROPERTY_SPECIFIERS.apply(prop, specifiers, path, line)
    prop.meta = dict(meta)
    prop.meta.update(prop.specifier_meta)
    if comment:
        prop.meta["Comment"], prop.meta["ToolTip"] = comment

    declarator = _without_trailing_braces(split_top_level(tokens, "=", angles=True)[0])
    text = spell(declarator)
    m = re.match(r"^(.*?)\s*([A-Za-z_]\w*)\s*(\[[^\]]+\])?\s*(:\s*\d+)?$", text)
    if not m:
        fail(path, line, "cannot read the property declaration '%s'" % spell(tokens))
    prop.name = m.group(2)
    if m.group(3):
        prop.array_dim = m.group(3)[1:-1].strip()
    if m.group(4):
        prop.bitfield = True
    prop.flags = classify(path, line, prop, m.group(1).strip(), prop.flags)
    return prop


def _without_uparam(tokens, path):
    out = []
    i = 0
    while i < len(tokens):
        if tokens[i].kind == IDENT and tokens[i].text == "UPARAM" and i + 1 < len(tokens) and tokens[i + 1].is_punct("("):
            i = matching(tokens, i + 1, path) + 1
            continue
        out.append(tokens[i])
        i += 1
    return out


# What a BlueprintCallable function's parameters and return value may be: the types whose records and
# thunk reads the tool writes (int32 as the engine's FIntProperty, bool as FBoolProperty).
CALLABLE_PARAM_TYPES = ("int32", "bool")
CALLABLE_RETURN_TYPES = ("void", "int32", "bool")


def parse_function(path, tokens, line, specifiers, meta, access="public", comment=None):
    check_metadata("function", meta, path, line)
    fn = Function()
    fn.line = line
    fn.access = access
    FUNCTION_SPECIFIERS.apply(fn, specifiers, path, line)
    names = [key for key, _ in specifiers]
    if "BlueprintNativeEvent" in names and "BlueprintCallable" in names:
        fail(path, line, "BlueprintCallable on a BlueprintNativeEvent is not implemented by the stand-in's header tool")
    if not fn.kind:
        fail(path, line, "UFUNCTION without BlueprintNativeEvent or BlueprintCallable: the stand-in's header tool makes no other reflected functions")
    if comment:
        fn.meta["Comment"], fn.meta["ToolTip"] = comment
    tokens = _without_uparam(tokens, path)
    if tokens and tokens[0].kind == IDENT and tokens[0].text == "virtual":
        tokens = tokens[1:]
    if tokens and tokens[0].kind == IDENT and tokens[0].text == "static":
        fn.static = True
        tokens = tokens[1:]
    open_index = next((i for i, t in enumerate(tokens) if t.is_punct("(")), None)
    unreadable = "cannot read the function declaration '%s'" % spell(tokens)
    if open_index is None or open_index == 0 or tokens[open_index - 1].kind != IDENT:
        fail(path, line, unreadable)
    close_index = matching(tokens, open_index, path)
    trailing = [t.text for t in tokens[close_index + 1:]]
    if trailing not in ([], ["const"], ["override"], ["const", "override"]):
        fail(path, line, unreadable)
    fn.name = tokens[open_index - 1].text
    fn.return_type = spell(tokens[:open_index - 1])
    fn.const = "const" in trailing
    for param in split_top_level(tokens[open_index + 1:close_index], angles=True):
        if not param or (len(param) == 1 and param[0].text == "void"):
            continue
        param = split_top_level(param, "=", angles=True)[0]
        if not param or param[-1].kind != IDENT:
            fail(path, line, "cannot read the parameter '%s'" % spell(param))
        fn.params.append((spell(param), param[-1].text))
        fn.param_types.append(spell(param[:-1]))
    if fn.kind == "Callable":
        _check_callable(path, line, fn)
    return fn


def _check_callable(path, line, fn):
    """A BlueprintCallable function of a kind whose record and thunk the tool writes, or a stop."""
    if not fn.static:
        fail(path, line, "BlueprintCallable function '%s' is not static: the stand-in's header tool only writes static ones" % fn.name)
    if fn.const:
        fail(path, line, "BlueprintCallable function '%s' cannot be const and static" % fn.name)
    if fn.return_type not in CALLABLE_RETURN_TYPES:
        fail(path, line, "BlueprintCallable function '%s' returns '%s'; the stand-in's header tool writes functions returning %s" % (
            fn.name, fn.return_type, ", ".join(CALLABLE_RETURN_TYPES)))
    for (text, name), type_text in zip(fn.params, fn.param_types):
        if type_text not in CALLABLE_PARAM_TYPES:
            fail(path, line, "parameter '%s' of BlueprintCallable function '%s' is a '%s'; the stand-in's header tool writes parameters of %s" % (
                name, fn.name, type_text, ", ".join(CALLABLE_PARAM_TYPES)))
        if name == "ReturnValue":
            fail(path, line, "a parameter of '%s' is named ReturnValue, the name of its return value's record" % fn.name)


# --- Types --------------------------------------------------------------------------------------

class _Pending:
    """A UPROPERTY or UFUNCTION waiting for the declaration it annotates."""

    def __init__(self, macro, specifiers, meta, line, comment):
        self.macro = macro
        self.specifiers = specifiers
        self.meta = meta
        self.line = line
        self.comment = comment


def _is_call(tokens, i, names):
    return (tokens[i].kind == IDENT and tokens[i].text in names
            and i + 1 < len(tokens) and tokens[i + 1].is_punct("("))


def _read_head(decl, path, head, macro):
    hm = re.match(r"^(class|struct)\s+(?:([A-Z0-9_]+_API)\s+)?(\w+)(?:\s+final)?\s*(?::\s*(.*))?$", head)
    if not hm:
        fail(path, decl.macro_line, "cannot read the declaration after %s: '%s'" % (macro, head))
    decl.api = hm.group(2) or ""
    decl.name = hm.group(3)
    if hm.group(4):
        first_base = type_arguments(hm.group(4))[0]
        decl.base = re.sub(r"^(public|protected|private)\s+", "", first_base).strip()
    if decl.kind == "class":
        if not re.match(r"^[UA][A-Z]", decl.name):
            fail(path, decl.macro_line, "reflected class '%s' needs a U or A prefix" % decl.name)
        if not decl.base:
            fail(path, decl.macro_line, "reflected class '%s' needs a base class" % decl.name)
    elif not decl.name.startswith("F"):
        fail(path, decl.macro_line, "reflected struct '%s' needs an F prefix" % decl.name)


def _read_body(decl, path, tokens, brace, docs):
    """Walks the members at depth one; returns the index of the closing brace."""
    access = "private" if decl.kind == "class" else "public"
    depth = 1
    pending = None
    statement_start = brace + 1
    i = brace + 1
    n = len(tokens)
    while i < n:
        token = tokens[i]
        if token.is_punct("{"):
            depth += 1
            if depth == 2 and pending and pending.macro == "UFUNCTION":
                decl.functions.append(parse_function(path, tokens[statement_start:i], pending.line, pending.specifiers, pending.meta, access,
                                                     pending.comment))
                pending = None
        elif token.is_punct("}"):
            depth -= 1
            if depth == 0:
                return i
            # A brace initialiser belongs to the property it follows; an inline body ends its member.
            if depth == 1 and not (pending and pending.macro == "UPROPERTY"):
                statement_start = i + 1
        elif depth == 1:
            if token.is_punct(";"):
                if pending:
                    statement = tokens[statement_start:i]
                    if pending.macro == "UPROPERTY":
                        decl.properties.append(parse_property(path, statement, pending.line, access, pending.specifiers,
                                                              pending.meta, pending.comment))
                    else:
                        decl.functions.append(parse_function(path, statement, pending.line, pending.specifiers, pending.meta, access,
                                                             pending.comment))
                    pending = None
                statement_start = i + 1
            elif (token.kind == IDENT and token.text in ACCESS_FLAGS
                  and i + 1 < n and tokens[i + 1].is_punct(":")):
                access = token.text
                i += 2
                statement_start = i
                continue
            elif _is_call(tokens, i, BODY_MACROS):
                decl.body_line = token.line
                decl.legacy_body = BODY_MACROS[token.text]
                if decl.kind == "class":
                    access = "public" if decl.legacy_body else "private"
                i = matching(tokens, i + 1, path) + 1
                statement_start = i
                continue
            elif _is_call(tokens, i, ("UPROPERTY", "UFUNCTION")):
                close = matching(tokens, i + 1, path)
                specifiers, meta = read_specifiers(tokens[i + 2:close], path, token.line)
                pending = _Pending(token.text, specifiers, meta, token.line, docs.above(token))
                i = close + 1
                statement_start = i
                continue
            elif _is_call(tokens, i, (decl.name,)) and not (i > 0 and tokens[i - 1].is_punct("~")):
                params = spell(tokens[i + 2:matching(tokens, i + 1, path)])
                if "FObjectInitializer" in params:
                    decl.declares_initializer_ctor = True
                elif "FVTableHelper" in params:
                    decl.declares_vtable_ctor = True
                elif params.strip() in ("", "void"):
                    decl.declares_default_ctor = True
        i += 1
    return None


def _read_type(path, tokens, i, docs):
    """The UCLASS/USTRUCT at tokens[i]: its declaration, and the index just past its body."""
    macro = tokens[i].text
    macro_line = tokens[i].line
    close = matching(tokens, i + 1, path)
    if macro == "UENUM":
        # Enum records (UEnum, FEnumProperty) are not written; declare such enums without the
        # macro and keep them out of reflection rather than registering nothing silently.
        fail(path, macro_line, "UENUM is not supported by the stand-in's header tool")
    decl = Declaration()
    decl.kind = "class" if macro == "UCLASS" else "struct"
    decl.macro_line = macro_line
    specifiers, decl.meta = read_specifiers(tokens[i + 2:close], path, macro_line)
    check_metadata(decl.kind, decl.meta, path, macro_line)
    (CLASS_SPECIFIERS if decl.kind == "class" else STRUCT_SPECIFIERS).apply(decl, specifiers, path, macro_line)
    comment = docs.above(tokens[i])
    if comment:
        decl.meta["Comment"], decl.meta["ToolTip"] = comment

    brace = next((j for j in range(close + 1, len(tokens)) if tokens[j].is_punct("{")), None)
    if brace is None:
        fail(path, macro_line, "no body follows %s" % macro)
    _read_head(decl, path, spell(tokens[close + 1:brace]), macro)
    end = _read_body(decl, path, tokens, brace, docs)
    if end is None:
        fail(path, macro_line, "unterminated body of %s" % decl.name)
    if not decl.body_line and not (decl.kind == "struct" and decl.noexport):
        fail(path, macro_line, "%s has no GENERATED_BODY()" % decl.name)
    if decl.body_line and decl.kind == "struct" and decl.noexport:
        fail(path, macro_line, "noexport struct %s must not have a GENERATED_BODY(): its real declaration is elsewhere" % decl.name)
    return decl, end + 1


def parse_header(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    tokens, comments = tokenize(text, path)
    docs = _DocComments(comments, tokens)
    declarations = []
    i = 0
    while i < len(tokens):
        if _is_call(tokens, i, TYPE_MACROS):
            decl, i = _read_type(path, tokens, i, docs)
            declarations.append(decl)
        else:
            i += 1
    return declarations
