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
"""

import argparse
import os
import re
import sys
import zlib

# Engine flag values the records carry.
CLASS_Abstract = 0x00000001
CLASS_DefaultConfig = 0x00000002
CLASS_Config = 0x00000004
CLASS_Transient = 0x00000008
CLASS_Optional = 0x00000010
CLASS_MatchedSerializers = 0x00000020
CLASS_Native = 0x00000080
CLASS_NotPlaceable = 0x00000200
CLASS_PerObjectConfig = 0x00000400
CLASS_EditInlineNew = 0x00001000
CLASS_CollapseCategories = 0x00002000
CLASS_Const = 0x00010000
CLASS_MinimalAPI = 0x00080000
CLASS_RequiredAPI = 0x00100000
CLASS_DefaultToInstanced = 0x00200000
CLASS_Hidden = 0x01000000
CLASS_Deprecated = 0x02000000
CLASS_HideDropDown = 0x04000000
CLASS_GlobalUserConfig = 0x08000000

CPF_Edit = 0x0000000000000001
CPF_BlueprintVisible = 0x0000000000000004
CPF_ExportObject = 0x0000000000000008
CPF_BlueprintReadOnly = 0x0000000000000010
CPF_EditFixedSize = 0x0000000000000040
CPF_ZeroConstructor = 0x0000000000000200
CPF_DisableEditOnTemplate = 0x0000000000000800
CPF_NonNullable = 0x0000000000001000
CPF_Transient = 0x0000000000002000
CPF_Config = 0x0000000000004000
CPF_DisableEditOnInstance = 0x0000000000010000
CPF_EditConst = 0x0000000000020000
CPF_GlobalConfig = 0x0000000000040000
CPF_InstancedReference = 0x0000000000080000
CPF_DuplicateTransient = 0x0000000000200000
CPF_SaveGame = 0x0000000001000000
CPF_NoClear = 0x0000000002000000
CPF_BlueprintAssignable = 0x0000000010000000
CPF_IsPlainOldData = 0x0000000040000000
CPF_Interp = 0x0000000200000000
CPF_NonTransactional = 0x0000000400000000
CPF_NoDestructor = 0x0000001000000000
CPF_SimpleDisplay = 0x0000020000000000
CPF_AdvancedDisplay = 0x0000040000000000
CPF_TextExportTransient = 0x0000400000000000
CPF_NonPIEDuplicateTransient = 0x0000800000000000
CPF_ExposeOnSpawn = 0x0001000000000000
CPF_UObjectWrapper = 0x0004000000000000
CPF_HasGetValueTypeHash = 0x0008000000000000
CPF_NativeAccessSpecifierPublic = 0x0010000000000000
CPF_NativeAccessSpecifierProtected = 0x0020000000000000
CPF_NativeAccessSpecifierPrivate = 0x0040000000000000
CPF_SkipSerialization = 0x0080000000000000

ACCESS_FLAGS = {
    "public": CPF_NativeAccessSpecifierPublic,
    "protected": CPF_NativeAccessSpecifierProtected,
    "private": CPF_NativeAccessSpecifierPrivate,
}

# Property specifiers: flags they add.
PROPERTY_SPECIFIERS = {
    "EditAnywhere": CPF_Edit,
    "EditDefaultsOnly": CPF_Edit | CPF_DisableEditOnInstance,
    "EditInstanceOnly": CPF_Edit | CPF_DisableEditOnTemplate,
    "VisibleAnywhere": CPF_Edit | CPF_EditConst,
    "VisibleDefaultsOnly": CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance,
    "VisibleInstanceOnly": CPF_Edit | CPF_EditConst | CPF_DisableEditOnTemplate,
    "BlueprintReadWrite": CPF_BlueprintVisible,
    "BlueprintReadOnly": CPF_BlueprintVisible | CPF_BlueprintReadOnly,
    "BlueprintAssignable": CPF_BlueprintAssignable,
    "Transient": CPF_Transient,
    "DuplicateTransient": CPF_DuplicateTransient,
    "TextExportTransient": CPF_TextExportTransient,
    "NonPIEDuplicateTransient": CPF_NonPIEDuplicateTransient,
    "EditFixedSize": CPF_EditFixedSize,
    "Config": CPF_Config,
    "GlobalConfig": CPF_GlobalConfig | CPF_Config,
    "SaveGame": CPF_SaveGame,
    "NoClear": CPF_NoClear,
    "Instanced": CPF_InstancedReference | CPF_ExportObject,
    "Export": CPF_ExportObject,
    "Interp": CPF_Edit | CPF_BlueprintVisible | CPF_Interp,
    "NonTransactional": CPF_NonTransactional,
    "SimpleDisplay": CPF_SimpleDisplay,
    "AdvancedDisplay": CPF_AdvancedDisplay,
    "SkipSerialization": CPF_SkipSerialization,
    "ExposeOnSpawn": CPF_ExposeOnSpawn,
}
PROPERTY_VALUE_SPECIFIERS = {"Category"}
# Specifiers of the engine that this tool does not turn into a record (getters, setters and
# replication need functions the stand-in does not reflect).
PROPERTY_SPECIFIERS_NOT_DONE = {
    "BlueprintGetter", "BlueprintSetter", "ReplicatedUsing", "Replicated", "NotReplicated", "RepRetry",
    "BlueprintCallable", "BlueprintAuthorityOnly", "AssetRegistrySearchable", "Localized", "Native",
    "Setter", "Getter", "FieldNotify", "Ref", "Deprecated",
}

# Gen flags (EPropertyGenFlags).
GEN = {
    "Byte": 0x00, "Int8": 0x01, "Int16": 0x02, "Int": 0x03, "Int64": 0x04, "UInt16": 0x05, "UInt32": 0x06,
    "UInt64": 0x07, "Float": 0x0A, "Double": 0x0B, "Bool": 0x0C, "Class": 0x11, "Object": 0x12, "Name": 0x14,
    "Str": 0x15, "Array": 0x16, "Map": 0x17, "Struct": 0x19, "Text": 0x1D,
}
GEN_ObjectPtr = 0x40
GEN_NativeBool = 0x40

SIMPLE_TYPES = {
    "uint8": "Byte", "int8": "Int8", "int16": "Int16", "int32": "Int", "int": "Int", "int64": "Int64",
    "uint16": "UInt16", "uint32": "UInt32", "uint64": "UInt64", "float": "Float", "double": "Double",
    "FName": "Name", "FString": "Str", "FText": "Text",
}
POD_FLAGS = CPF_ZeroConstructor | CPF_IsPlainOldData | CPF_NoDestructor | CPF_HasGetValueTypeHash


class ToolError(Exception):
    pass


def fail(path, line, message):
    raise ToolError("%s:%d: error: %s" % (path, line, message))


# --- Lexing helpers -----------------------------------------------------------------------------

def strip_comments_keep_lines(text):
    """Blanks out comments and string contents' comment markers, keeping every offset."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            quote = c
            j = i + 1
            while j < n and text[j] != quote:
                if text[j] == "\\":
                    j += 1
                j += 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            if j < 0:
                j = n
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def matching_paren(text, open_index, path):
    depth = 0
    i = open_index
    n = len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                if text[j] == "\\":
                    j += 1
                j += 1
            i = j
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    fail(path, line_of(text, open_index), "unbalanced parentheses")


def split_top_level(s, sep=","):
    parts = []
    depth = 0
    current = []
    in_string = False
    i = 0
    while i < len(s):
        c = s[i]
        if in_string:
            current.append(c)
            if c == "\\" and i + 1 < len(s):
                current.append(s[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            current.append(c)
        elif c in "(<[{":
            depth += 1
            current.append(c)
        elif c in ")>]}":
            depth -= 1
            current.append(c)
        elif c == sep and depth == 0:
            parts.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    tail = "".join(current).strip()
    if tail:
        parts.append(tail)
    return parts


def unquote(value):
    value = value.strip()
    if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
        return bytes(value[1:-1], "utf-8").decode("unicode_escape")
    return value


def parse_specifiers(arg_text, path, line):
    """Returns (flags: list of (name, value or None), meta: dict)."""
    specifiers = []
    meta = {}
    for part in split_top_level(arg_text):
        if not part:
            continue
        m = re.match(r"^(\w+)\s*(?:=\s*(.*))?$", part, re.S)
        if not m:
            fail(path, line, "cannot read specifier '%s'" % part)
        key, value = m.group(1), m.group(2)
        if key.lower() == "meta":
            if value is None or not value.strip().startswith("("):
                fail(path, line, "meta needs a parenthesised list")
            inner = value.strip()[1:-1]
            for pair in split_top_level(inner):
                pm = re.match(r"^(\w+)\s*(?:=\s*(.*))?$", pair, re.S)
                if not pm:
                    fail(path, line, "cannot read metadata '%s'" % pair)
                meta[pm.group(1)] = unquote(pm.group(2)) if pm.group(2) is not None else "true"
        else:
            if value is not None:
                value = value.strip()
                if value.startswith("(") and value.endswith(")"):
                    value = " ".join(unquote(v) for v in split_top_level(value[1:-1]))
                else:
                    value = unquote(value)
            specifiers.append((key, value))
    return specifiers, meta


def comment_ahead(raw_lines, line_index):
    """The comment lines directly above line `line_index` (0-based): (Comment, ToolTip) or None."""
    collected = []
    i = line_index - 1
    while i >= 0:
        stripped = raw_lines[i].strip()
        if stripped.startswith("//"):
            collected.insert(0, stripped)
            i -= 1
            continue
        if stripped.endswith("*/"):
            block = [stripped]
            j = i
            while "/*" not in raw_lines[j] and j > 0:
                j -= 1
                block.insert(0, raw_lines[j].strip())
            collected = block + collected
            i = j - 1
            break
        break
    if not collected:
        return None
    comment = "".join(line + "\n" for line in collected)
    tips = []
    for line in collected:
        t = line
        if t.startswith("//"):
            t = t[2:]
        else:
            t = re.sub(r"^/\*+", "", t)
            t = re.sub(r"\*+/$", "", t)
            t = re.sub(r"^\*+", "", t.strip())
        t = t.strip()
        if t:
            tips.append(t)
    return comment, "\n".join(tips)


# --- Declarations -------------------------------------------------------------------------------

class Property:
    def __init__(self):
        self.name = ""
        self.line = 0
        self.kind = ""  # Simple, Bool, Object, Class, Struct
        self.gen = 0
        self.flags = 0
        self.array_dim = "1"
        self.type_name = ""  # struct or object class
        self.meta_class = ""
        self.meta = {}
        self.bitfield = False
        self.elements = []  # a container's element properties: TArray one, TMap key then value


class Function:
    def __init__(self):
        self.name = ""
        self.return_type = ""
        self.params = []  # (declaration text, name)
        self.const = False
        self.kind = ""  # NativeEvent


class Declaration:
    def __init__(self):
        self.kind = ""  # class or struct
        self.name = ""
        self.api = ""
        self.base = ""
        self.macro_line = 0
        self.body_line = 0
        self.legacy_body = False
        self.specifiers = []
        self.meta = {}
        self.properties = []
        self.functions = []
        self.declares_initializer_ctor = False
        self.declares_default_ctor = False
        self.declares_vtable_ctor = False
        self.within = ""
        self.config = ""


def parse_property(path, decl_text, line, access, specifiers, meta, comment):
    prop = Property()
    prop.line = line
    prop.meta = dict(meta)
    flags = ACCESS_FLAGS[access]
    for key, value in specifiers:
        if key in PROPERTY_SPECIFIERS:
            flags |= PROPERTY_SPECIFIERS[key]
        elif key in PROPERTY_VALUE_SPECIFIERS:
            prop.meta["Category"] = value or ""
        elif key in PROPERTY_SPECIFIERS_NOT_DONE:
            fail(path, line, "property specifier '%s' is not implemented by the stand-in's header tool" % key)
        else:
            fail(path, line, "unknown property specifier '%s'" % key)
    if comment:
        prop.meta["Comment"], prop.meta["ToolTip"] = comment

    text = " ".join(decl_text.split())
    # Drop a default member initialiser.
    parts = split_top_level(text, "=")
    text = parts[0] if parts else text
    text = re.sub(r"\{[^{}]*\}\s*$", "", text).strip()
    m = re.match(r"^(.*?)\s*([A-Za-z_]\w*)\s*(\[[^\]]+\])?\s*(:\s*\d+)?$", text)
    if not m:
        fail(path, line, "cannot read the property declaration '%s'" % decl_text.strip())
    type_text = m.group(1).strip()
    prop.name = m.group(2)
    if m.group(3):
        prop.array_dim = m.group(3)[1:-1].strip()
    if m.group(4):
        prop.bitfield = True
    type_text = re.sub(r"^(mutable|const)\s+", "", type_text)
    type_text = re.sub(r"\b(class|struct)\s+", "", type_text).strip()

    container = re.match(r"^(TArray|TMap)\s*<(.*)>$", type_text)
    if container:
        flags = classify_container(path, line, prop, container.group(1), container.group(2), flags)
    else:
        flags = classify_type(path, line, prop, type_text, flags)
    prop.flags = flags
    return prop


def classify_type(path, line, prop, type_text, flags):
    """Sets the kind, gen flags and type of a property (or a container's element) from its C++ type;
    returns the flags with those the type implies."""
    if type_text == "bool" or (prop.bitfield and type_text in ("uint8", "uint32", "uint16")):
        prop.kind = "Bool"
        prop.gen = GEN["Bool"] | (GEN_NativeBool if type_text == "bool" else 0)
        flags |= POD_FLAGS
        prop.type_name = type_text
    elif prop.bitfield:
        fail(path, line, "bit-field property '%s' must be a bool flag" % prop.name)
    elif type_text in SIMPLE_TYPES:
        prop.kind = "Simple"
        kind = SIMPLE_TYPES[type_text]
        prop.gen = GEN[kind]
        if kind in ("Str", "Text"):
            flags |= CPF_ZeroConstructor if kind == "Str" else 0
            flags |= CPF_HasGetValueTypeHash if kind == "Str" else 0
        else:
            flags |= POD_FLAGS
        if kind == "Byte":
            prop.kind = "Byte"
    else:
        sub = re.match(r"^TSubclassOf\s*<\s*(\w+)\s*>$", type_text)
        ptr = re.match(r"^TObjectPtr\s*<\s*(\w+)\s*>$", type_text)
        raw = re.match(r"^(\w+)\s*\*$", type_text)
        if sub:
            prop.kind = "Class"
            prop.gen = GEN["Class"]
            prop.type_name = "UClass"
            prop.meta_class = sub.group(1)
            flags |= CPF_UObjectWrapper | CPF_HasGetValueTypeHash | CPF_ZeroConstructor | CPF_NoDestructor
        elif ptr or raw:
            cls = (ptr or raw).group(1)
            if not re.match(r"^[UA][A-Z]", cls) and cls != "UObject":
                fail(path, line, "property '%s': '%s' is not an object class" % (prop.name, type_text))
            flags |= CPF_ZeroConstructor | CPF_NoDestructor | CPF_HasGetValueTypeHash
            if ptr:
                flags |= CPF_UObjectWrapper
            else:
                flags |= CPF_IsPlainOldData
            if cls == "UClass":
                prop.kind = "Class"
                prop.gen = GEN["Class"] | (GEN_ObjectPtr if ptr else 0)
                prop.type_name = "UClass"
                prop.meta_class = "UObject"
            else:
                prop.kind = "Object"
                prop.gen = GEN["Object"] | (GEN_ObjectPtr if ptr else 0)
                prop.type_name = cls
        elif re.match(r"^F[A-Z]\w*$", type_text):
            prop.kind = "Struct"
            prop.gen = GEN["Struct"]
            prop.type_name = type_text
        else:
            fail(path, line, "property '%s' has a type the header tool does not support: '%s'" % (prop.name, type_text))
    return flags

def classify_container(path, line, prop, container, arguments, flags):
    """A TArray or TMap member: the element properties go into prop.elements, in record order."""
    element_types = split_top_level(arguments)
    expected = 1 if container == "TArray" else 2
    if len(element_types) != expected:
        fail(path, line, "property '%s': %s takes %d type arguments, found '%s'" % (prop.name, container, expected, arguments))
    names = [prop.name] if container == "TArray" else [prop.name + "_Key", prop.name]
    for element_type, element_name in zip(element_types, names):
        element_type = element_type.strip()
        if re.match(r"^(TArray|TMap|TSet)\s*<", element_type):
            fail(path, line, "property '%s': containers inside containers are not supported: '%s'" % (prop.name, element_type))
        if element_type == "bool":
            fail(path, line, "property '%s': bool elements are not supported" % prop.name)
        element = Property()
        element.name = element_name
        element.line = line
        element.flags = classify_type(path, line, element, element_type, 0)
        prop.elements.append(element)
    prop.kind = "Array" if container == "TArray" else "Map"
    prop.gen = GEN[prop.kind]
    if container == "TMap" and not (prop.elements[0].flags & CPF_HasGetValueTypeHash):
        fail(path, line, "property '%s': the map key type '%s' has no hash" % (prop.name, element_types[0].strip()))
    return flags | CPF_ZeroConstructor


# The tool makes no UFunction records; what it does for a function is the native body of a
# BlueprintNativeEvent, which calls the _Implementation (what the engine's thunk ends up doing when no
# blueprint overrides the event). Category only files the function in blueprint menus, which this
# host has none of. Everything else would need a UFunction or a blueprint and stops the tool.
FUNCTION_SPECIFIERS = {"BlueprintNativeEvent", "Category"}


def parse_function(path, decl_text, line, specifiers, meta):
    if meta:
        fail(path, line, "function metadata is not implemented by the stand-in's header tool")
    kind = ""
    for key, _ in specifiers:
        if key == "BlueprintNativeEvent":
            kind = "NativeEvent"
        elif key == "BlueprintImplementableEvent":
            fail(path, line, "BlueprintImplementableEvent is not implemented by the stand-in's header tool: "
                 "there are no blueprints to implement the event, and a body returning a default would hide that")
        elif key not in FUNCTION_SPECIFIERS:
            fail(path, line, "function specifier '%s' is not implemented by the stand-in's header tool" % key)
    if not kind:
        fail(path, line, "UFUNCTION without BlueprintNativeEvent: the stand-in's header tool makes no reflected functions")
    text = " ".join(decl_text.split())
    text = re.sub(r"UPARAM\s*\([^)]*\)\s*", "", text)
    m = re.match(r"^(?:virtual\s+)?(.*?)\s*\b(\w+)\s*\((.*)\)\s*(const)?\s*(?:override)?\s*$", text)
    if not m:
        fail(path, line, "cannot read the function declaration '%s'" % decl_text.strip())
    fn = Function()
    fn.kind = kind
    fn.return_type = m.group(1).strip()
    fn.name = m.group(2)
    fn.const = bool(m.group(4))
    for param in split_top_level(m.group(3)):
        if not param or param == "void":
            continue
        param = split_top_level(param, "=")[0]
        pm = re.match(r"^(.*?)(\w+)$", param.strip())
        if not pm:
            fail(path, line, "cannot read the parameter '%s'" % param)
        fn.params.append((param.strip(), pm.group(2)))
    return fn


def parse_header(path, module_name):
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    raw_lines = raw.split("\n")
    code = strip_comments_keep_lines(raw)
    declarations = []
    has_enum = False
    for m in re.finditer(r"^[ \t]*(UCLASS|USTRUCT|UENUM)\s*\(", code, re.M):
        macro = m.group(1)
        open_index = code.index("(", m.start(1))
        close_index = matching_paren(code, open_index, path)
        macro_line = line_of(code, m.start(1))
        if macro == "UENUM":
            # Enum records (UEnum, FEnumProperty) are not written; declare such enums without the
            # macro and keep them out of reflection rather than registering nothing silently.
            fail(path, macro_line, "UENUM is not supported by the stand-in's header tool")
        decl = Declaration()
        decl.kind = "class" if macro == "UCLASS" else "struct"
        decl.macro_line = macro_line
        decl.specifiers, decl.meta = parse_specifiers(code[open_index + 1:close_index], path, macro_line)
        comment = comment_ahead(raw_lines, macro_line - 1)
        if comment:
            decl.meta["Comment"], decl.meta["ToolTip"] = comment

        brace = code.find("{", close_index)
        if brace < 0:
            fail(path, macro_line, "no body follows %s" % macro)
        head = " ".join(code[close_index + 1:brace].split())
        hm = re.match(r"^(class|struct)\s+(?:([A-Z0-9_]+_API)\s+)?(\w+)(?:\s+final)?\s*(?::\s*(.*))?$", head)
        if not hm:
            fail(path, macro_line, "cannot read the declaration after %s: '%s'" % (macro, head))
        decl.api = hm.group(2) or ""
        decl.name = hm.group(3)
        if hm.group(4):
            first_base = split_top_level(hm.group(4))[0]
            decl.base = re.sub(r"^(public|protected|private)\s+", "", first_base).strip()
        if decl.kind == "class":
            if not re.match(r"^[UA][A-Z]", decl.name):
                fail(path, macro_line, "reflected class '%s' needs a U or A prefix" % decl.name)
            if not decl.base:
                fail(path, macro_line, "reflected class '%s' needs a base class" % decl.name)
        elif not decl.name.startswith("F"):
            fail(path, macro_line, "reflected struct '%s' needs an F prefix" % decl.name)

        # Walk the body at depth one.
        access = "private" if decl.kind == "class" else "public"
        depth = 0
        i = brace
        n = len(code)
        pending = None  # (macro, specifiers, meta, line, comment)
        statement_start = brace + 1
        end = None
        while i < n:
            c = code[i]
            if c == '"':
                j = i + 1
                while j < n and code[j] != '"':
                    if code[j] == "\\":
                        j += 1
                    j += 1
                i = j + 1
                continue
            if c == "{":
                depth += 1
                if depth == 2 and pending and pending[0] == "UFUNCTION":
                    fn = parse_function(path, code[statement_start:i], pending[3], pending[1], pending[2])
                    if fn:
                        decl.functions.append(fn)
                    pending = None
            elif c == "}":
                depth -= 1
                if depth == 0:
                    end = i
                    break
                if depth == 1 and not (pending and pending[0] == "UPROPERTY"):
                    statement_start = i + 1
            if depth == 1:
                if c == ";":
                    statement = code[statement_start:i]
                    if pending:
                        kind, specifiers, meta, pline, pcomment = pending
                        if kind == "UPROPERTY":
                            decl.properties.append(parse_property(path, statement, pline, access, specifiers, meta, pcomment))
                        else:
                            fn = parse_function(path, statement, pline, specifiers, meta)
                            if fn:
                                decl.functions.append(fn)
                        pending = None
                    statement_start = i + 1
                else:
                    rest = code[i:i + 40]
                    am = re.match(r"(public|protected|private)\s*:(?!:)", rest)
                    if am and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == "_")):
                        access = am.group(1)
                        i += am.end()
                        statement_start = i
                        continue
                    gm = re.match(r"(GENERATED_BODY|GENERATED_UCLASS_BODY|GENERATED_USTRUCT_BODY|GENERATED_BODY_LEGACY)\s*\(", rest)
                    if gm and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == "_")):
                        decl.body_line = line_of(code, i)
                        decl.legacy_body = gm.group(1) in ("GENERATED_UCLASS_BODY", "GENERATED_BODY_LEGACY")
                        close = matching_paren(code, i + gm.end() - 1, path)
                        if decl.kind == "class":
                            access = "public" if decl.legacy_body else "private"
                        i = close + 1
                        statement_start = i
                        continue
                    pm = re.match(r"(UPROPERTY|UFUNCTION)\s*\(", rest)
                    if pm and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == "_")):
                        pline = line_of(code, i)
                        close = matching_paren(code, i + pm.end() - 1, path)
                        specifiers, meta = parse_specifiers(code[i + pm.end():close], path, pline)
                        pcomment = comment_ahead(raw_lines, pline - 1)
                        pending = (pm.group(1), specifiers, meta, pline, pcomment)
                        i = close + 1
                        statement_start = i
                        continue
                    cm = re.match(r"(~?)" + re.escape(decl.name) + r"\s*\(([^)]*)\)", code[i:i + 400])
                    if cm and not cm.group(1) and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] in "_~")):
                        params = cm.group(2)
                        if "FObjectInitializer" in params:
                            decl.declares_initializer_ctor = True
                        elif "FVTableHelper" in params:
                            decl.declares_vtable_ctor = True
                        elif params.strip() in ("", "void"):
                            decl.declares_default_ctor = True
            i += 1
        if end is None:
            fail(path, macro_line, "unterminated body of %s" % decl.name)
        if not decl.body_line and not (decl.kind == "struct" and is_noexport(decl)):
            fail(path, macro_line, "%s has no GENERATED_BODY()" % decl.name)
        if decl.body_line and decl.kind == "struct" and is_noexport(decl):
            fail(path, macro_line, "noexport struct %s must not have a GENERATED_BODY(): its real declaration is elsewhere" % decl.name)
        declarations.append(decl)
    return declarations, has_enum


# --- Code generation ----------------------------------------------------------------------------

def c_string(value):
    out = []
    for ch in value:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 0x20:
            out.append("\\x%02x" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def mangle(text):
    return re.sub(r"[^A-Za-z0-9]", "_", text)


def crc(text):
    return zlib.crc32(text.encode("utf-8")) & 0xFFFFFFFF


def class_flags(decl):
    flags = CLASS_MatchedSerializers | CLASS_Native
    static = 0
    for key, value in decl.specifiers:
        if key == "Abstract":
            flags |= CLASS_Abstract
            static |= CLASS_Abstract
        elif key == "MinimalAPI":
            flags |= CLASS_MinimalAPI
        elif key == "Transient":
            flags |= CLASS_Transient
            static |= CLASS_Transient
        elif key == "Config":
            flags |= CLASS_Config
            static |= CLASS_Config
        elif key == "DefaultConfig":
            flags |= CLASS_DefaultConfig
            static |= CLASS_DefaultConfig
        elif key == "GlobalUserConfig":
            flags |= CLASS_GlobalUserConfig
            static |= CLASS_GlobalUserConfig
        elif key == "PerObjectConfig":
            flags |= CLASS_PerObjectConfig
            static |= CLASS_PerObjectConfig
        elif key == "NotPlaceable":
            flags |= CLASS_NotPlaceable
            static |= CLASS_NotPlaceable
        elif key == "EditInlineNew":
            flags |= CLASS_EditInlineNew
            static |= CLASS_EditInlineNew
        elif key == "CollapseCategories":
            flags |= CLASS_CollapseCategories
            static |= CLASS_CollapseCategories
        elif key == "Const":
            flags |= CLASS_Const
            static |= CLASS_Const
        elif key == "DefaultToInstanced":
            flags |= CLASS_DefaultToInstanced
            static |= CLASS_DefaultToInstanced
        elif key == "Deprecated":
            flags |= CLASS_Deprecated
            static |= CLASS_Deprecated
        elif key == "Optional":
            flags |= CLASS_Optional
            static |= CLASS_Optional
        elif key == "Hidden":
            flags |= CLASS_Hidden
            static |= CLASS_Hidden
        elif key == "HideDropdown":
            flags |= CLASS_HideDropDown
            static |= CLASS_HideDropDown
    if decl.api:
        flags |= CLASS_RequiredAPI
    return flags, static


CLASS_META_SPECIFIERS = {
    "Blueprintable": [("IsBlueprintBase", "true"), ("BlueprintType", "true")],
    "NotBlueprintable": [("IsBlueprintBase", "false")],
    "BlueprintType": [("BlueprintType", "true")],
    "NotBlueprintType": [("BlueprintType", "false")],
}
# Class specifiers the tool turns into flags (class_flags) or other parts of the record
# (class_metadata). The engine knows more (Placeable, NonTransient and the like undo a flag the parent
# passes down, NoExport, CustomConstructor, ...); this tool does not pass flags down or do those, so
# they stop it rather than being dropped without a word.
CLASS_FLAG_SPECIFIERS = {
    "Abstract", "MinimalAPI", "Transient", "Config", "DefaultConfig", "GlobalUserConfig", "PerObjectConfig",
    "NotPlaceable", "EditInlineNew", "CollapseCategories", "Const", "DefaultToInstanced", "Deprecated", "Optional",
    "Hidden", "HideDropdown",
}
CLASS_RECORD_SPECIFIERS = {"Within", "HideCategories", "ShowCategories", "ClassGroup"}
KNOWN_CLASS_SPECIFIERS_NOT_DONE = {
    "NonTransient", "Placeable", "NotEditInlineNew", "DontCollapseCategories", "AutoExpandCategories",
    "AutoCollapseCategories", "ConversionRoot", "Experimental", "EarlyAccessPreview", "HideFunctions", "NoExport",
    "CustomConstructor", "ConfigDoNotCheckDefaults", "SparseClassDataTypes", "Interface", "DependsOn",
    "ShowFunctions", "ClassGroupNames", "Intrinsic", "ComponentWrapperClass", "CustomFieldNotify",
    "PrioritizeCategories", "DocumentationPolicy", "CustomThunkTemplates",
}


def class_metadata(decl, path, include_path, module_relative):
    meta = dict(decl.meta)
    for key, value in decl.specifiers:
        if key in CLASS_META_SPECIFIERS:
            for mk, mv in CLASS_META_SPECIFIERS[key]:
                meta[mk] = mv
        elif key == "HideCategories":
            meta["HideCategories"] = value or ""
        elif key == "ShowCategories":
            meta["ShowCategories"] = value or ""
        elif key == "ClassGroup":
            meta["ClassGroupNames"] = value or ""
        elif key == "Within":
            decl.within = value or ""
        elif key == "Config":
            decl.config = value or ""
        elif key in KNOWN_CLASS_SPECIFIERS_NOT_DONE and key not in CLASS_FLAG_SPECIFIERS:
            fail(path, decl.macro_line, "class specifier '%s' is not implemented by the stand-in's header tool" % key)
        elif key not in CLASS_FLAG_SPECIFIERS and key not in CLASS_RECORD_SPECIFIERS:
            fail(path, decl.macro_line, "unknown class specifier '%s'" % key)
    meta["IncludePath"] = include_path
    meta["ModuleRelativePath"] = module_relative
    return meta


STRUCT_SPECIFIERS = {"BlueprintType", "BlueprintInternalUseOnly", "Atomic", "Immutable", "NoExport"}
# Struct flags the specifiers set; they are spelled in any case, as the engine's own files do.
STRUCT_FLAG_SPECIFIERS = {"atomic": 0x00000010, "immutable": 0x00000020, "noexport": 0x00000008}


def is_noexport(decl):
    return any(key.lower() == "noexport" for key, _ in decl.specifiers)


def struct_metadata(decl, path, module_relative):
    meta = dict(decl.meta)
    known = {name.lower() for name in STRUCT_SPECIFIERS}
    for key, value in decl.specifiers:
        if key.lower() not in known:
            fail(path, decl.macro_line, "unknown struct specifier '%s'" % key)
        if key in ("BlueprintType", "BlueprintInternalUseOnly"):
            meta[key] = "true"
    meta["ModuleRelativePath"] = module_relative
    return meta


def meta_member(members, defs, statics, name, meta):
    """Declares a metadata array inside the Statics struct and defines it after it."""
    if not meta:
        return
    members.append("#if WITH_METADATA")
    members.append("\tstatic const UECodeGen_Private::FMetaDataPairParam %s[];" % name)
    members.append("#endif")
    defs.append("#if WITH_METADATA")
    defs.append("const UECodeGen_Private::FMetaDataPairParam %s::%s[] = {" % (statics, name))
    for key in sorted(meta):
        defs.append("\t{ %s, %s }," % (c_string(key), c_string(meta[key])))
    defs.append("};")
    defs.append("#endif")


def meta_params(meta, name):
    if meta:
        return "METADATA_PARAMS(UE_ARRAY_COUNT(%s), %s)" % (name, name)
    return "METADATA_PARAMS(0, nullptr)"


class Generator:
    def __init__(self, args):
        self.args = args
        self.module = args.module
        self.package = args.package
        self.api = args.api_macro
        self.package_func = "Z_Construct_UPackage_" + mangle(self.package)
        self.module_dir = os.path.abspath(args.module_dir)

    def relative_paths(self, header):
        absolute = os.path.abspath(header)
        module_relative = os.path.relpath(absolute, self.module_dir).replace(os.sep, "/")
        include_path = module_relative
        for folder in ("Public/", "Private/", "Classes/"):
            if module_relative.startswith(folder):
                include_path = module_relative[len(folder):]
                break
        return include_path, module_relative

    def property_records(self, owner, statics, props, members, defs, decls_out):
        """Emits one record per property as members of the Statics struct; returns their names.
        A container's record is followed by its element records (TArray: the element; TMap: key, value)."""
        names = []
        for prop in props:
            record = "NewProp_" + prop.name
            meta_name = record + "_MetaData"
            meta_member(members, defs, statics, meta_name, prop.meta)
            dim = "CPP_ARRAY_DIM(%s, %s)" % (prop.name, owner) if prop.array_dim != "1" else "1"
            offset = "STRUCT_OFFSET(%s, %s)" % (owner, prop.name)
            self.property_record(owner, statics, prop, record, dim, offset, meta_params(prop.meta, meta_name), members, defs, decls_out)
            names.append(record)
            if prop.kind in ("Array", "Map"):
                if prop.array_dim != "1":
                    fail(self.current_header, prop.line, "property '%s': a fixed-size array of containers is not supported" % prop.name)
                suffixes = ["_Inner"] if prop.kind == "Array" else ["_Key_KeyProp", "_ValueProp"]
                for element, suffix in zip(prop.elements, suffixes):
                    element_record = record + suffix
                    self.property_record(owner, statics, element, element_record, "1", "0", "METADATA_PARAMS(0, nullptr)",
                        members, defs, decls_out)
                    names.append(element_record)
        if names:
            members.append("\tstatic const UECodeGen_Private::FPropertyParamsBase* const PropPointers[];")
            defs.append("const UECodeGen_Private::FPropertyParamsBase* const %s::PropPointers[] = {" % statics)
            for r in names:
                defs.append("\t(const UECodeGen_Private::FPropertyParamsBase*)&%s::%s," % (statics, r))
            defs.append("};")
            defs.append("static_assert(UE_ARRAY_COUNT(%s::PropPointers) < 2048);" % statics)
        return names

    def property_record(self, owner, statics, prop, record, dim, offset, meta, members, defs, decls_out):
        flags = "(EPropertyFlags)0x%016x" % prop.flags
        gen = "(UECodeGen_Private::EPropertyGenFlags)0x%02x" % prop.gen
        common = '"%s", nullptr, %s, %s, RF_Public|RF_Transient|RF_MarkAsNative, nullptr, nullptr, %s' % (
            prop.name, flags, gen, dim)
        if prop.kind == "Struct":
            decls_out.add("UScriptStruct* Z_Construct_UScriptStruct_%s();" % prop.type_name)
            params_type = "FStructPropertyParams"
            value = "%s, %s, Z_Construct_UScriptStruct_%s, %s" % (common, offset, prop.type_name, meta)
        elif prop.kind == "Object":
            decls_out.add("UClass* Z_Construct_UClass_%s_NoRegister();" % prop.type_name)
            params_type = "FObjectPropertyParams"
            value = "%s, %s, Z_Construct_UClass_%s_NoRegister, %s" % (common, offset, prop.type_name, meta)
        elif prop.kind == "Class":
            decls_out.add("UClass* Z_Construct_UClass_UClass();")
            decls_out.add("UClass* Z_Construct_UClass_%s_NoRegister();" % prop.meta_class)
            params_type = "FClassPropertyParams"
            value = "%s, %s, Z_Construct_UClass_UClass, Z_Construct_UClass_%s_NoRegister, %s" % (
                common, offset, prop.meta_class, meta)
        elif prop.kind == "Bool":
            setter = "%s_SetBit" % record
            members.append("\tstatic void %s(void* Obj)" % setter)
            members.append("\t{")
            members.append("\t\t((%s*)Obj)->%s = 1;" % (owner, prop.name))
            members.append("\t}")
            size = "sizeof(bool)" if prop.type_name == "bool" else "sizeof(%s)" % prop.type_name
            params_type = "FBoolPropertyParams"
            value = "%s, %s, sizeof(%s), &%s, %s" % (common, size, owner, setter, meta)
        elif prop.kind == "Byte":
            params_type = "FBytePropertyParams"
            value = "%s, %s, nullptr, %s" % (common, offset, meta)
        elif prop.kind == "Array":
            params_type = "FArrayPropertyParams"
            value = "%s, %s, EArrayPropertyFlags::None, %s" % (common, offset, meta)
        elif prop.kind == "Map":
            params_type = "FMapPropertyParams"
            value = "%s, %s, EMapPropertyFlags::None, %s" % (common, offset, meta)
        elif prop.kind in ("Simple",):
            params_type = "FGenericPropertyParams"
            value = "%s, %s, %s" % (common, offset, meta)
        else:
            fail(self.current_header, prop.line, "property '%s': no record is written for a property of kind '%s'" % (prop.name, prop.kind))
        members.append("\tstatic const UECodeGen_Private::%s %s;" % (params_type, record))
        defs.append("const UECodeGen_Private::%s %s::%s = { %s };" % (params_type, statics, record, value))

    def generate_header(self, header, out_dir):
        self.current_header = header
        declarations, _ = parse_header(header, self.module)
        stem = os.path.splitext(os.path.basename(header))[0]
        include_path, module_relative = self.relative_paths(header)
        file_id = "FID_" + mangle(self.module + "_" + os.path.splitext(module_relative)[0]) + "_h"
        guard = "%s_%s_generated_h" % (mangle(self.module).upper(), mangle(stem))

        gh = []
        gh.append("// Reflection glue written by the stand-in's header tool for %s. Do not edit." % module_relative)
        gh.append("")
        gh.append("#include \"UObject/ObjectMacros.h\"")
        gh.append("")
        gh.append("#ifdef %s" % guard)
        gh.append("#error \"%s.generated.h already included, missing '#pragma once' in %s.h\"" % (stem, stem))
        gh.append("#endif")
        gh.append("#define %s" % guard)
        gh.append("")

        cpp_body = []
        external = set()
        registrations = []  # (kind, name, text)

        for decl in declarations:
            prefix = "%s_%d" % (file_id, decl.body_line)
            if decl.kind == "struct":
                self.emit_struct(decl, header, module_relative, prefix, gh, cpp_body, external, registrations)
            else:
                self.emit_class(decl, header, include_path, module_relative, file_id, prefix, gh, cpp_body, external, registrations)

        gh.append("#undef CURRENT_FILE_ID")
        gh.append("#define CURRENT_FILE_ID %s" % file_id)
        gh.append("")
        header_text = "\n".join(gh) + "\n"

        cpp = []
        cpp.append("// Reflection glue written by the stand-in's header tool for %s. Do not edit." % module_relative)
        cpp.append("")
        cpp.append("#include \"UObject/GeneratedCppIncludes.h\"")
        cpp.append("#include \"%s\"" % os.path.abspath(header))
        cpp.append("")
        cpp.append("#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"")
        cpp.append("")
        cpp.append("void EmptyLinkFunctionForGeneratedCode%s() {}" % mangle(stem))
        cpp.append("")
        own = []
        for decl in declarations:
            if decl.kind == "class":
                own.append("UClass* Z_Construct_UClass_%s();" % decl.name)
                own.append("UClass* Z_Construct_UClass_%s_NoRegister();" % decl.name)
            else:
                own.append("UScriptStruct* Z_Construct_UScriptStruct_%s();" % decl.name)
        cpp.append("// Cross-module references")
        cpp.append("UPackage* %s();" % self.package_func)
        for line in own:
            cpp.append("%s %s" % (self.api, line))
        for line in sorted(external):
            if line not in own:
                cpp.append(line)
        cpp.append("")
        cpp.extend(cpp_body)

        class_infos = [r for r in registrations if r[0] == "class"]
        struct_infos = [r for r in registrations if r[0] == "struct"]
        statics = "Z_CompiledInDeferFile_%s_Statics" % file_id
        if registrations:
            cpp.append("struct %s" % statics)
            cpp.append("{")
            if class_infos:
                cpp.append("\tstatic const FClassRegisterCompiledInInfo ClassInfo[];")
            if struct_infos:
                cpp.append("\tstatic const FStructRegisterCompiledInInfo ScriptStructInfo[];")
            cpp.append("};")
            if class_infos:
                cpp.append("const FClassRegisterCompiledInInfo %s::ClassInfo[] = {" % statics)
                for r in class_infos:
                    cpp.append("\t" + r[2])
                cpp.append("};")
            if struct_infos:
                cpp.append("const FStructRegisterCompiledInInfo %s::ScriptStructInfo[] = {" % statics)
                for r in struct_infos:
                    cpp.append("\t" + r[2])
                cpp.append("};")
            body_crc = crc("\n".join(cpp))
            cpp.append("static FRegisterCompiledInInfo Z_CompiledInDeferFile_%s_%u(TEXT(%s), %s, %s, %s, %s, nullptr, 0);" % (
                file_id, body_crc, c_string(self.package),
                "%s::ClassInfo" % statics if class_infos else "nullptr",
                "UE_ARRAY_COUNT(%s::ClassInfo)" % statics if class_infos else "0",
                "%s::ScriptStructInfo" % statics if struct_infos else "nullptr",
                "UE_ARRAY_COUNT(%s::ScriptStructInfo)" % statics if struct_infos else "0"))
        cpp_text = "\n".join(cpp) + "\n"
        write_if_changed(os.path.join(out_dir, stem + ".generated.h"), header_text)
        write_if_changed(os.path.join(out_dir, stem + ".gen.cpp"), cpp_text)
        return header_text, cpp_text

    def emit_construct_function(self, cpp, statics, members, defs, signature, slot, construct, params):
        """The statics struct with its records, then the construct function that fills the slot once."""
        cpp.append("struct %s" % statics)
        cpp.append("{")
        cpp.extend(members)
        cpp.append("};")
        cpp.extend(defs)
        cpp.append("%s %s" % (self.api, signature))
        cpp.append("{")
        cpp.append("\tif (!%s)" % slot)
        cpp.append("\t{")
        cpp.append("\t\tUECodeGen_Private::%s(%s, %s::%s);" % (construct, slot, statics, params))
        cpp.append("\t}")
        cpp.append("\treturn %s;" % slot)
        cpp.append("}")

    def emit_struct(self, decl, header, module_relative, prefix, gh, cpp, external, registrations):
        name = decl.name
        short = name[1:]
        statics = "Z_Construct_UScriptStruct_%s_Statics" % name
        meta = struct_metadata(decl, header, module_relative)
        for prop in decl.properties:
            prop.meta["ModuleRelativePath"] = module_relative
        if is_noexport(decl):
            self.emit_noexport_struct(decl, meta, statics, cpp, external, registrations)
            return
        body = []
        body.append("\tfriend struct %s; \\" % statics)
        body.append("\t%s static class UScriptStruct* StaticStruct(); \\" % self.api)
        if decl.base:
            body.append("\ttypedef %s Super; \\" % decl.base)
        gh.append("#define %s_GENERATED_BODY \\" % prefix)
        gh.extend(body)
        gh.append("")
        gh.append("")
        gh.append("template<> %s UScriptStruct* StaticStruct<struct %s>();" % (self.api, name))
        gh.append("")
        decl_hash = crc("\n".join(body))

        info = "Z_Registration_Info_UScriptStruct_%s" % name
        cpp.append("// Struct %s" % name)
        cpp.append("static FStructRegistrationInfo %s;" % info)
        cpp.append("class UScriptStruct* %s::StaticStruct()" % name)
        cpp.append("{")
        cpp.append("\tif (!%s.OuterSingleton)" % info)
        cpp.append("\t{")
        cpp.append("\t\t%s.OuterSingleton = GetStaticStruct(Z_Construct_UScriptStruct_%s, (UObject*)%s(), TEXT(%s));" % (
            info, name, self.package_func, c_string(short)))
        cpp.append("\t}")
        cpp.append("\treturn %s.OuterSingleton;" % info)
        cpp.append("}")
        cpp.append("template<> %s UScriptStruct* StaticStruct<%s>()" % (self.api, name))
        cpp.append("{")
        cpp.append("\treturn %s::StaticStruct();" % name)
        cpp.append("}")
        self.emit_struct_records(decl, meta, statics, info, cpp, external)
        registrations.append(("struct", name, "{ %s::StaticStruct, %s::NewStructOps, TEXT(%s), &%s, CONSTRUCT_RELOAD_VERSION_INFO(FStructReloadVersionInfo, sizeof(%s), %uU) }," % (
            name, statics, c_string(short), info, name, decl_hash)))

    def emit_noexport_struct(self, decl, meta, statics, cpp, external, registrations):
        """A struct declared by hand elsewhere (Core's FGuid, FTransform): the records and construct
        function only; the type itself gains no members, so its struct object is reached through
        Z_Construct_UScriptStruct_<Name>."""
        name = decl.name
        short = name[1:]
        info = "Z_Registration_Info_UScriptStruct_%s" % name
        cpp.append("// Struct %s (noexport)" % name)
        cpp.append("static FStructRegistrationInfo %s;" % info)
        cpp.append("static UScriptStruct* Z_StaticStruct_%s()" % name)
        cpp.append("{")
        cpp.append("\tif (!%s.OuterSingleton)" % info)
        cpp.append("\t{")
        cpp.append("\t\t%s.OuterSingleton = GetStaticStruct(Z_Construct_UScriptStruct_%s, (UObject*)%s(), TEXT(%s));" % (
            info, name, self.package_func, c_string(short)))
        cpp.append("\t}")
        cpp.append("\treturn %s.OuterSingleton;" % info)
        cpp.append("}")
        self.emit_struct_records(decl, meta, statics, info, cpp, external)
        registrations.append(("struct", name, "{ Z_StaticStruct_%s, %s::NewStructOps, TEXT(%s), &%s, CONSTRUCT_RELOAD_VERSION_INFO(FStructReloadVersionInfo, sizeof(%s), %uU) }," % (
            name, statics, c_string(short), info, name, crc(name))))

    def emit_struct_records(self, decl, meta, statics, info, cpp, external):
        name = decl.name
        short = name[1:]
        members = []
        defs = []
        members.append("\tstatic void* NewStructOps()")
        members.append("\t{")
        members.append("\t\treturn (UScriptStruct::ICppStructOps*)new UScriptStruct::TCppStructOps<%s>();" % name)
        members.append("\t}")
        meta_member(members, defs, statics, "Struct_MetaDataParams", meta)
        records = self.property_records(name, statics, decl.properties, members, defs, external)
        super_func = "nullptr"
        if decl.base and re.match(r"^F[A-Z]", decl.base):
            external.add("UScriptStruct* Z_Construct_UScriptStruct_%s();" % decl.base)
            super_func = "Z_Construct_UScriptStruct_%s" % decl.base
        struct_flags = 0x00000001 | 0x00000200  # Native | the C++ type is known
        for key, _ in decl.specifiers:
            struct_flags |= STRUCT_FLAG_SPECIFIERS.get(key.lower(), 0)
        members.append("\tstatic const UECodeGen_Private::FStructParams ReturnStructParams;")
        defs.append("const UECodeGen_Private::FStructParams %s::ReturnStructParams = {" % statics)
        defs.append("\t(UObject* (*)())(void (*)())%s," % self.package_func)
        defs.append("\t%s," % super_func)
        defs.append("\t&NewStructOps,")
        defs.append("\t%s," % c_string(short))
        defs.append("\t%s," % ("PropPointers" if records else "nullptr"))
        defs.append("\t%s," % ("UE_ARRAY_COUNT(PropPointers)" if records else "0"))
        defs.append("\tsizeof(%s)," % name)
        defs.append("\talignof(%s)," % name)
        defs.append("\tRF_Public|RF_Transient|RF_MarkAsNative,")
        defs.append("\tEStructFlags(0x%08x)," % struct_flags)
        defs.append("\t%s" % meta_params(meta, "Struct_MetaDataParams"))
        defs.append("};")
        self.emit_construct_function(cpp, statics, members, defs,
            "UScriptStruct* Z_Construct_UScriptStruct_%s()" % name,
            "%s.InnerSingleton" % info, "ConstructUScriptStruct", "ReturnStructParams")
        cpp.append("")

    def emit_class(self, decl, header, include_path, module_relative, file_id, prefix, gh, cpp, external, registrations):
        name = decl.name
        api = decl.api or "NO_API"
        flags, static_flags = class_flags(decl)
        meta = class_metadata(decl, header, include_path, module_relative)
        for prop in decl.properties:
            prop.meta["ModuleRelativePath"] = module_relative
        statics = "Z_Construct_UClass_%s_Statics" % name

        static_flag_text = "0"
        for flag_name, value in (("CLASS_Abstract", CLASS_Abstract), ("CLASS_Transient", CLASS_Transient),
                                 ("CLASS_Config", CLASS_Config), ("CLASS_DefaultConfig", CLASS_DefaultConfig),
                                 ("CLASS_GlobalUserConfig", CLASS_GlobalUserConfig),
                                 ("CLASS_PerObjectConfig", CLASS_PerObjectConfig),
                                 ("CLASS_NotPlaceable", CLASS_NotPlaceable), ("CLASS_EditInlineNew", CLASS_EditInlineNew),
                                 ("CLASS_CollapseCategories", CLASS_CollapseCategories), ("CLASS_Const", CLASS_Const),
                                 ("CLASS_DefaultToInstanced", CLASS_DefaultToInstanced),
                                 ("CLASS_Deprecated", CLASS_Deprecated), ("CLASS_Optional", CLASS_Optional)):
            if static_flags & value:
                static_flag_text += " | " + flag_name

        inclass = []
        inclass.append("private: \\")
        inclass.append("\tstatic void StaticRegisterNatives%s(); \\" % name)
        inclass.append("\tfriend struct %s; \\" % statics)
        inclass.append("public: \\")
        inclass.append("\tDECLARE_CLASS(%s, %s, COMPILED_IN_FLAGS(%s), CASTCLASS_None, TEXT(%s), %s) \\" % (
            name, decl.base, static_flag_text, c_string(self.package), api))
        inclass.append("\tDECLARE_SERIALIZER(%s) \\" % name)
        if decl.within:
            inclass.append("\tDECLARE_WITHIN(%s) \\" % decl.within)
        if decl.config:
            inclass.append("\tstatic const TCHAR* StaticConfigName() {return TEXT(%s);} \\" % c_string(decl.config))

        events = []
        for fn in decl.functions:
            params = ", ".join(p[0] for p in fn.params)
            if fn.kind == "NativeEvent":
                events.append("\tvirtual %s %s_Implementation(%s)%s; \\" % (fn.return_type, fn.name, params, " const" if fn.const else ""))

        ctors = []
        defines_ctor = False
        if decl.legacy_body:
            ctors.append("\t/** Standard constructor, called after all reflected properties have been initialized */ \\")
            ctors.append("\t%s %s(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()); \\" % (api, name))
            ctors.append("\tDEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(%s) \\" % name)
        elif decl.declares_initializer_ctor:
            ctors.append("\tDEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(%s) \\" % name)
        elif decl.declares_default_ctor:
            ctors.append("\tDEFINE_DEFAULT_CONSTRUCTOR_CALL(%s) \\" % name)
        else:
            ctors.append("\t/** Standard constructor, called after all reflected properties have been initialized */ \\")
            ctors.append("\t%s %s(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()); \\" % (api, name))
            ctors.append("\tDEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(%s) \\" % name)
            defines_ctor = True
        ctors.append("private: \\")
        ctors.append("\t/** Private move- and copy-constructors, should never be used */ \\")
        ctors.append("\t%s(%s&&); \\" % (name, name))
        ctors.append("\t%s(const %s&); \\" % (name, name))
        ctors.append("public: \\")
        if not decl.declares_vtable_ctor:
            ctors.append("\tDECLARE_VTABLE_PTR_HELPER_CTOR(%s, %s); \\" % (api, name))
        ctors.append("\tDEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(%s) \\" % name)
        ctors.append("\t%s virtual ~%s();" % (api, name))

        kind = "STANDARD_CONSTRUCTORS" if decl.legacy_body else "ENHANCED_CONSTRUCTORS"
        incl = "INCLASS" if decl.legacy_body else "INCLASS_NO_PURE_DECLS"
        gh.append("#define %s_CALLBACK_WRAPPERS \\" % prefix)
        gh.extend(events)
        gh.append("")
        gh.append("")
        gh.append("#define %s_%s \\" % (prefix, incl))
        gh.extend(inclass)
        gh.append("")
        gh.append("")
        gh.append("#define %s_%s \\" % (prefix, kind))
        gh.extend(ctors)
        gh.append("")
        gh.append("")
        body_name = "GENERATED_BODY_LEGACY" if decl.legacy_body else "GENERATED_BODY"
        gh.append("#define %s_%s \\" % (prefix, body_name))
        gh.append("public: \\")
        gh.append("\t%s_CALLBACK_WRAPPERS \\" % prefix)
        gh.append("\t%s_%s \\" % (prefix, incl))
        gh.append("\t%s_%s \\" % (prefix, kind))
        gh.append("%s" % ("public:" if decl.legacy_body else "private:"))
        gh.append("")
        gh.append("")
        gh.append("#define %s_%d_PROLOG" % (file_id, decl.macro_line))
        gh.append("")
        gh.append("template<> %s UClass* StaticClass<class %s>();" % (self.api, name))
        gh.append("")
        decl_hash = crc("\n".join(inclass + events + ctors))

        info = "Z_Registration_Info_UClass_%s" % name
        external.add("UClass* Z_Construct_UClass_%s();" % decl.base)
        cpp.append("// Class %s" % name)
        for fn in decl.functions:
            args = ", ".join(p[1] for p in fn.params)
            params = ", ".join(p[0] for p in fn.params)
            cpp.append("%s %s::%s(%s)%s" % (fn.return_type, name, fn.name, params, " const" if fn.const else ""))
            cpp.append("{")
            call = "%s_Implementation(%s)" % (fn.name, args)
            cpp.append("\t%s%s;" % ("" if fn.return_type == "void" else "return ", call))
            cpp.append("}")
        cpp.append("void %s::StaticRegisterNatives%s()" % (name, name))
        cpp.append("{")
        cpp.append("}")
        cpp.append("IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(%s);" % name)
        cpp.append("%s UClass* Z_Construct_UClass_%s_NoRegister()" % (self.api, name))
        cpp.append("{")
        cpp.append("\treturn %s::StaticClass();" % name)
        cpp.append("}")
        members = []
        defs = []
        meta_member(members, defs, statics, "Class_MetaDataParams", meta)
        records = self.property_records(name, statics, decl.properties, members, defs, external)
        members.append("\tstatic UObject* (*const DependentSingletons[])();")
        defs.append("UObject* (*const %s::DependentSingletons[])() = {" % statics)
        defs.append("\t(UObject* (*)())(void (*)())Z_Construct_UClass_%s," % decl.base)
        defs.append("\t(UObject* (*)())(void (*)())%s," % self.package_func)
        defs.append("};")
        defs.append("static_assert(UE_ARRAY_COUNT(%s::DependentSingletons) < 16);" % statics)
        # Defined out of line: an inline variable would be a unique symbol, and a library holding
        # one can never be unloaded.
        members.append("\tstatic const FCppClassTypeInfoStatic StaticCppClassTypeInfo;")
        defs.append("const FCppClassTypeInfoStatic %s::StaticCppClassTypeInfo = {" % statics)
        defs.append("\tTCppClassTypeTraits<%s>::IsAbstract," % name)
        defs.append("};")
        members.append("\tstatic const UECodeGen_Private::FClassParams ClassParams;")
        defs.append("const UECodeGen_Private::FClassParams %s::ClassParams = {" % statics)
        defs.append("\t&%s::StaticClass," % name)
        defs.append("\t%s," % (c_string(decl.config) if decl.config else "nullptr"))
        defs.append("\t&StaticCppClassTypeInfo,")
        defs.append("\tDependentSingletons,")
        defs.append("\tnullptr,")
        defs.append("\t%s," % ("PropPointers" if records else "nullptr"))
        defs.append("\tnullptr,")
        defs.append("\tUE_ARRAY_COUNT(DependentSingletons),")
        defs.append("\t0,")
        defs.append("\t%s," % ("UE_ARRAY_COUNT(PropPointers)" if records else "0"))
        defs.append("\t0,")
        defs.append("\t0x%08Xu," % flags)
        defs.append("\t%s" % meta_params(meta, "Class_MetaDataParams"))
        defs.append("};")
        self.emit_construct_function(cpp, statics, members, defs,
            "UClass* Z_Construct_UClass_%s()" % name,
            "%s.OuterSingleton" % info, "ConstructUClass", "ClassParams")
        cpp.append("template<> %s UClass* StaticClass<%s>()" % (self.api, name))
        cpp.append("{")
        cpp.append("\treturn %s::StaticClass();" % name)
        cpp.append("}")
        if defines_ctor:
            cpp.append("%s::%s(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}" % (name, name))
        if not decl.declares_vtable_ctor:
            cpp.append("DEFINE_VTABLE_PTR_HELPER_CTOR(%s);" % name)
        cpp.append("%s::~%s() {}" % (name, name))
        cpp.append("")
        registrations.append(("class", name, "{ Z_Construct_UClass_%s, %s::StaticClass, TEXT(%s), &%s, CONSTRUCT_RELOAD_VERSION_INFO(FClassReloadVersionInfo, sizeof(%s), %uU) }," % (
            name, name, c_string(name), info, name, decl_hash)))

    def generate_init(self, out_dir, all_headers_text, all_cpp_text):
        body_crc = crc(all_cpp_text)
        decl_crc = crc(all_headers_text)
        flags = int(self.args.package_flags, 0)
        info = "Z_Registration_Info_UPackage_%s" % mangle(self.package)
        cpp = []
        cpp.append("// Package record of %s, written by the stand-in's header tool. Do not edit." % self.package)
        cpp.append("")
        cpp.append("#include \"UObject/GeneratedCppIncludes.h\"")
        cpp.append("")
        cpp.append("static FPackageRegistrationInfo %s;" % info)
        cpp.append("UPackage* %s();" % self.package_func)
        cpp.append("UPackage* %s()" % self.package_func)
        cpp.append("{")
        cpp.append("\tif (!%s.OuterSingleton)" % info)
        cpp.append("\t{")
        cpp.append("\t\tstatic const UECodeGen_Private::FPackageParams PackageParams = {")
        cpp.append("\t\t\t%s," % c_string(self.package))
        cpp.append("\t\t\tnullptr,")
        cpp.append("\t\t\t0,")
        cpp.append("\t\t\t0x%08X," % flags)
        cpp.append("\t\t\t0x%08X," % body_crc)
        cpp.append("\t\t\t0x%08X," % decl_crc)
        cpp.append("\t\t\tMETADATA_PARAMS(0, nullptr)")
        cpp.append("\t\t};")
        cpp.append("\t\tUECodeGen_Private::ConstructUPackage(%s.OuterSingleton, PackageParams);" % info)
        cpp.append("\t}")
        cpp.append("\treturn %s.OuterSingleton;" % info)
        cpp.append("}")
        cpp.append("static FRegisterCompiledInInfo Z_CompiledInDeferPackage_UPackage_%s(%s, TEXT(%s), %s, CONSTRUCT_RELOAD_VERSION_INFO(FPackageReloadVersionInfo, 0x%08X, 0x%08X));" % (
            mangle(self.package), self.package_func, c_string(self.package), info, body_crc, decl_crc))
        write_if_changed(os.path.join(out_dir, self.module + ".init.gen.cpp"), "\n".join(cpp) + "\n")


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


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
