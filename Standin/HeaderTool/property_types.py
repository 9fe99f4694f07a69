"""What a property's C++ type makes of its record: kind, gen flags, the flags the type implies."""

import re

from errors import fail
from flags import (CPF_HasGetValueTypeHash, CPF_IsPlainOldData, CPF_NoDestructor, CPF_UObjectWrapper,
                   CPF_ZeroConstructor, GEN, GEN_NativeBool, GEN_ObjectPtr)

SIMPLE_TYPES = {
    "uint8": "Byte", "int8": "Int8", "int16": "Int16", "int32": "Int", "int": "Int", "int64": "Int64",
    "uint16": "UInt16", "uint32": "UInt32", "uint64": "UInt64", "float": "Float", "double": "Double",
    "FName": "Name", "FString": "Str", "FText": "Text",
}
POD_FLAGS = CPF_ZeroConstructor | CPF_IsPlainOldData | CPF_NoDestructor | CPF_HasGetValueTypeHash


class Property:
    def __init__(self):
        self.name = ""
        self.line = 0
        self.kind = ""  # Simple, Byte, Bool, Object, Class, Struct, Array, Map
        self.gen = 0
        self.flags = 0
        self.array_dim = "1"
        self.type_name = ""  # struct or object class
        self.meta_class = ""
        self.meta = {}
        self.specifier_meta = {}
        self.bitfield = False
        self.elements = []  # a container's element properties: TArray one, TMap key then value


def type_arguments(text):
    """Splits a list of types (template arguments, base classes) at top-level commas; types hold no literals."""
    parts = []
    depth = 0
    current = []
    for c in text:
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append("".join(current).strip())
            current = []
            continue
        current.append(c)
    tail = "".join(current).strip()
    if tail:
        parts.append(tail)
    return parts


def classify(path, line, prop, type_text, flags):
    """Sets what the property's type says and returns its flags with those the type implies."""
    type_text = re.sub(r"^(mutable|const)\s+", "", type_text)
    type_text = re.sub(r"\b(class|struct)\s+", "", type_text).strip()
    container = re.match(r"^(TArray|TMap)\s*<(.*)>$", type_text)
    if container:
        return _classify_container(path, line, prop, container.group(1), container.group(2), flags)
    return _classify_type(path, line, prop, type_text, flags)


def _classify_type(path, line, prop, type_text, flags):
    if type_text == "bool" or (prop.bitfield and type_text in ("uint8", "uint32", "uint16")):
        prop.kind = "Bool"
        prop.gen = GEN["Bool"] | (GEN_NativeBool if type_text == "bool" else 0)
        flags |= POD_FLAGS
        prop.type_name = type_text
    elif prop.bitfield:
        fail(path, line, "bit-field property '%s' must be a bool flag" % prop.name)
    elif type_text in SIMPLE_TYPES:
        kind = SIMPLE_TYPES[type_text]
        prop.kind = "Byte" if kind == "Byte" else "Simple"
        prop.gen = GEN[kind]
        if kind == "Str":
            flags |= CPF_ZeroConstructor | CPF_HasGetValueTypeHash
        elif kind != "Text":
            flags |= POD_FLAGS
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
            flags |= CPF_UObjectWrapper if ptr else CPF_IsPlainOldData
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


def _classify_container(path, line, prop, container, arguments, flags):
    """A TArray or TMap member: the element properties go into prop.elements, in record order."""
    element_types = type_arguments(arguments)
    expected = 1 if container == "TArray" else 2
    if len(element_types) != expected:
        fail(path, line, "property '%s': %s takes %d type arguments, found '%s'" % (prop.name, container, expected, arguments))
    names = [prop.name] if container == "TArray" else [prop.name + "_Key", prop.name]
    for element_type, element_name in zip(element_types, names):
        if re.match(r"^(TArray|TMap|TSet)\s*<", element_type):
            fail(path, line, "property '%s': containers inside containers are not supported: '%s'" % (prop.name, element_type))
        if element_type == "bool":
            fail(path, line, "property '%s': bool elements are not supported" % prop.name)
        element = Property()
        element.name = element_name
        element.line = line
        element.flags = _classify_type(path, line, element, element_type, 0)
        prop.elements.append(element)
    prop.kind = "Array" if container == "TArray" else "Map"
    prop.gen = GEN[prop.kind]
    if container == "TMap" and not (prop.elements[0].flags & CPF_HasGetValueTypeHash):
        fail(path, line, "property '%s': the map key type '%s' has no hash" % (prop.name, element_types[0]))
    return flags | CPF_ZeroConstructor
