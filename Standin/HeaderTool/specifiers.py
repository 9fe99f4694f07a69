"""One table per kind of specifier, saying for each what it does to the declaration; a specifier
the table does not name, or names as not done, stops the tool at the macro's line.

The engine knows more specifiers than these tables implement. Those are listed as not done so
that they stop the tool with that sentence, instead of being dropped without a word or written as
a record that quietly says something else."""

from errors import fail
from flags import *  # noqa: F401,F403 (the tables are written in the engine's flag names)
from lexer import IDENT, PUNCT, spell, split_top_level


# --- Reading a macro's argument list ------------------------------------------------------------

def unquote(value):
    value = value.strip()
    if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
        return bytes(value[1:-1], "utf-8").decode("unicode_escape")
    return value


def _key_and_value(tokens):
    """`Key` or `Key = value tokens`; None when the item is neither."""
    if not tokens or tokens[0].kind != IDENT:
        return None
    if len(tokens) == 1:
        return tokens[0].text, None
    if tokens[1].kind == PUNCT and tokens[1].text == "=" and len(tokens) > 2:
        return tokens[0].text, tokens[2:]
    return None


def _parenthesised(tokens):
    return len(tokens) >= 2 and tokens[0].is_punct("(") and tokens[-1].is_punct(")")


def read_specifiers(tokens, path, line):
    """The tokens inside UCLASS(...) and the like: ([(name, value or None)], {metadata})."""
    specifiers = []
    meta = {}
    for item in split_top_level(tokens):
        if not item:
            continue
        pair = _key_and_value(item)
        if pair is None:
            fail(path, line, "cannot read specifier '%s'" % spell(item))
        key, value = pair
        if key.lower() == "meta":
            if value is None or not _parenthesised(value):
                fail(path, line, "meta needs a parenthesised list")
            for entry in split_top_level(value[1:-1]):
                if not entry:
                    continue
                meta_pair = _key_and_value(entry)
                if meta_pair is None:
                    fail(path, line, "cannot read metadata '%s'" % spell(entry))
                meta[meta_pair[0]] = unquote(spell(meta_pair[1])) if meta_pair[1] is not None else "true"
        elif value is None:
            specifiers.append((key, None))
        elif _parenthesised(value):
            parts = split_top_level(value[1:-1])
            if not parts[-1]:
                parts.pop()
            specifiers.append((key, " ".join(unquote(spell(v)) for v in parts)))
        else:
            specifiers.append((key, unquote(spell(value))))
    return specifiers, meta


# --- What a specifier does ----------------------------------------------------------------------

class AddFlags:
    def __init__(self, attribute, bits):
        self.attribute = attribute
        self.bits = bits

    def apply(self, table, target, key, value, path, line):
        setattr(target, self.attribute, getattr(target, self.attribute) | self.bits)


class Sets:
    """Sets a field of the declaration: to a constant, or to the specifier's value."""

    def __init__(self, attribute, constant=None):
        self.attribute = attribute
        self.constant = constant

    def apply(self, table, target, key, value, path, line):
        setattr(target, self.attribute, self.constant if self.constant is not None else (value or ""))


class Meta:
    """Metadata pairs the specifier stands for; a None value takes the specifier's value."""

    def __init__(self, *pairs):
        self.pairs = pairs

    def apply(self, table, target, key, value, path, line):
        for name, constant in self.pairs:
            target.specifier_meta[name] = constant if constant is not None else (value or "")


class Ignored:
    """Accepted and left out of the record: what it does has no place in this host."""

    def apply(self, table, target, key, value, path, line):
        pass


class NotDone:
    def __init__(self, sentence=None):
        self.sentence = sentence

    def apply(self, table, target, key, value, path, line):
        fail(path, line, self.sentence or "%s specifier '%s' is not implemented by the stand-in's header tool" % (table.kind, key))


class All:
    def __init__(self, *handlers):
        self.handlers = handlers

    def apply(self, table, target, key, value, path, line):
        for handler in self.handlers:
            handler.apply(table, target, key, value, path, line)


NOT_DONE = NotDone()


class SpecifierTable:
    def __init__(self, kind, entries, ignore_case=False, unknown=None):
        self.kind = kind
        self.ignore_case = ignore_case
        self.entries = {(k.lower() if ignore_case else k): v for k, v in entries.items()}
        self.unknown = unknown or ("unknown %s specifier '%%s'" % kind)

    def lookup(self, key):
        return self.entries.get(key.lower() if self.ignore_case else key)

    def apply(self, target, specifiers, path, line):
        for key, value in specifiers:
            handler = self.lookup(key)
            if handler is None:
                fail(path, line, self.unknown % key)
            handler.apply(self, target, key, value, path, line)


# --- The tables ---------------------------------------------------------------------------------

def _class_flag(bits, compiled_in=True):
    """A class flag; most are also among the flags the class is compiled in with."""
    if compiled_in:
        return All(AddFlags("class_flags", bits), AddFlags("static_flags", bits))
    return AddFlags("class_flags", bits)


# The engine's Placeable, NonTransient and the like undo a flag the parent passes down; this tool
# passes no flags down, so they are not done rather than dropped.
CLASS_SPECIFIERS = SpecifierTable("class", {
    "Abstract": _class_flag(CLASS_Abstract),
    "MinimalAPI": _class_flag(CLASS_MinimalAPI, compiled_in=False),
    "Transient": _class_flag(CLASS_Transient),
    "Config": All(_class_flag(CLASS_Config), Sets("config")),
    "DefaultConfig": _class_flag(CLASS_DefaultConfig),
    "GlobalUserConfig": _class_flag(CLASS_GlobalUserConfig),
    "PerObjectConfig": _class_flag(CLASS_PerObjectConfig),
    "NotPlaceable": _class_flag(CLASS_NotPlaceable),
    "EditInlineNew": _class_flag(CLASS_EditInlineNew),
    "CollapseCategories": _class_flag(CLASS_CollapseCategories),
    "Const": _class_flag(CLASS_Const),
    "DefaultToInstanced": _class_flag(CLASS_DefaultToInstanced),
    "Deprecated": _class_flag(CLASS_Deprecated),
    "Optional": _class_flag(CLASS_Optional),
    "Hidden": _class_flag(CLASS_Hidden),
    "HideDropdown": _class_flag(CLASS_HideDropDown),
    "Blueprintable": Meta(("IsBlueprintBase", "true"), ("BlueprintType", "true")),
    "NotBlueprintable": Meta(("IsBlueprintBase", "false")),
    "BlueprintType": Meta(("BlueprintType", "true")),
    "NotBlueprintType": Meta(("BlueprintType", "false")),
    "HideCategories": Meta(("HideCategories", None)),
    "ShowCategories": Meta(("ShowCategories", None)),
    "ClassGroup": Meta(("ClassGroupNames", None)),
    "Within": Sets("within"),
    "NonTransient": NOT_DONE, "Placeable": NOT_DONE, "NotEditInlineNew": NOT_DONE,
    "DontCollapseCategories": NOT_DONE, "AutoExpandCategories": NOT_DONE, "AutoCollapseCategories": NOT_DONE,
    "ConversionRoot": NOT_DONE, "Experimental": NOT_DONE, "EarlyAccessPreview": NOT_DONE, "HideFunctions": NOT_DONE,
    "NoExport": NOT_DONE, "CustomConstructor": NOT_DONE, "ConfigDoNotCheckDefaults": NOT_DONE,
    "SparseClassDataTypes": NOT_DONE, "Interface": NOT_DONE, "DependsOn": NOT_DONE, "ShowFunctions": NOT_DONE,
    "ClassGroupNames": NOT_DONE, "Intrinsic": NOT_DONE, "ComponentWrapperClass": NOT_DONE,
    "CustomFieldNotify": NOT_DONE, "PrioritizeCategories": NOT_DONE, "DocumentationPolicy": NOT_DONE,
    "CustomThunkTemplates": NOT_DONE,
})

# Struct specifiers are spelled in any case, as the engine's own files do (`USTRUCT(immutable, noexport)`).
STRUCT_SPECIFIERS = SpecifierTable("struct", {
    "BlueprintType": Meta(("BlueprintType", "true")),
    "BlueprintInternalUseOnly": Meta(("BlueprintInternalUseOnly", "true")),
    "Atomic": AddFlags("struct_flags", STRUCT_Atomic),
    "Immutable": AddFlags("struct_flags", STRUCT_Immutable),
    # Declared by hand elsewhere (Core's FGuid): records only, no GENERATED_BODY.
    "NoExport": All(AddFlags("struct_flags", STRUCT_NoExport), Sets("noexport", True)),
}, ignore_case=True)


def _property_flags(bits):
    return AddFlags("flags", bits)


# Getters, setters and replication need functions the stand-in does not reflect.
PROPERTY_SPECIFIERS = SpecifierTable("property", {
    "EditAnywhere": _property_flags(CPF_Edit),
    "EditDefaultsOnly": _property_flags(CPF_Edit | CPF_DisableEditOnInstance),
    "EditInstanceOnly": _property_flags(CPF_Edit | CPF_DisableEditOnTemplate),
    "VisibleAnywhere": _property_flags(CPF_Edit | CPF_EditConst),
    "VisibleDefaultsOnly": _property_flags(CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance),
    "VisibleInstanceOnly": _property_flags(CPF_Edit | CPF_EditConst | CPF_DisableEditOnTemplate),
    "BlueprintReadWrite": _property_flags(CPF_BlueprintVisible),
    "BlueprintReadOnly": _property_flags(CPF_BlueprintVisible | CPF_BlueprintReadOnly),
    "BlueprintAssignable": _property_flags(CPF_BlueprintAssignable),
    "Transient": _property_flags(CPF_Transient),
    "DuplicateTransient": _property_flags(CPF_DuplicateTransient),
    "TextExportTransient": _property_flags(CPF_TextExportTransient),
    "NonPIEDuplicateTransient": _property_flags(CPF_NonPIEDuplicateTransient),
    "EditFixedSize": _property_flags(CPF_EditFixedSize),
    "Config": _property_flags(CPF_Config),
    "GlobalConfig": _property_flags(CPF_GlobalConfig | CPF_Config),
    "SaveGame": _property_flags(CPF_SaveGame),
    "NoClear": _property_flags(CPF_NoClear),
    "Instanced": _property_flags(CPF_InstancedReference | CPF_ExportObject),
    "Export": _property_flags(CPF_ExportObject),
    "Interp": _property_flags(CPF_Edit | CPF_BlueprintVisible | CPF_Interp),
    "NonTransactional": _property_flags(CPF_NonTransactional),
    "SimpleDisplay": _property_flags(CPF_SimpleDisplay),
    "AdvancedDisplay": _property_flags(CPF_AdvancedDisplay),
    "SkipSerialization": _property_flags(CPF_SkipSerialization),
    "ExposeOnSpawn": _property_flags(CPF_ExposeOnSpawn),
    "Category": Meta(("Category", None)),
    "BlueprintGetter": NOT_DONE, "BlueprintSetter": NOT_DONE, "ReplicatedUsing": NOT_DONE, "Replicated": NOT_DONE,
    "NotReplicated": NOT_DONE, "RepRetry": NOT_DONE, "BlueprintCallable": NOT_DONE, "BlueprintAuthorityOnly": NOT_DONE,
    "AssetRegistrySearchable": NOT_DONE, "Localized": NOT_DONE, "Native": NOT_DONE, "Setter": NOT_DONE,
    "Getter": NOT_DONE, "FieldNotify": NOT_DONE, "Ref": NOT_DONE, "Deprecated": NOT_DONE,
})

# Two kinds of reflected function are made. A BlueprintNativeEvent gets its native body, which calls
# the _Implementation (what the engine's thunk ends up doing when no blueprint overrides the event),
# and no UFunction record. A static BlueprintCallable function gets its UFunction record, its thunk
# and its registration, so it can be called through ProcessEvent as a blueprint calls it. Category
# files the function in blueprint menus: it is kept in a callable function's metadata. Everything
# else would need more of the script virtual machine or a blueprint.
FUNCTION_SPECIFIERS = SpecifierTable("function", {
    "BlueprintNativeEvent": Sets("kind", "NativeEvent"),
    "BlueprintCallable": Sets("kind", "Callable"),
    "Category": Meta(("Category", None)),
    "BlueprintImplementableEvent": NotDone(
        "BlueprintImplementableEvent is not implemented by the stand-in's header tool: there are no blueprints "
        "to implement the event, and a body returning a default would hide that"),
}, unknown="function specifier '%s' is not implemented by the stand-in's header tool")

# UENUM stops the tool at the macro (no UEnum or FEnumProperty records are written), so no enum
# specifier is ever read and enums have no table.

# What `meta = (...)` does on each kind of declaration: its pairs go into the record as written,
# except on functions, which have no record to carry them.
METADATA = {
    "class": None,
    "struct": None,
    "property": None,
    "function": "function metadata is not implemented by the stand-in's header tool",
}


def check_metadata(kind, meta, path, line):
    if meta and METADATA[kind]:
        fail(path, line, METADATA[kind])
