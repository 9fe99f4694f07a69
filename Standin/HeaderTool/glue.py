"""Writes the reflection glue: `X.generated.h` (the macros GENERATED_BODY and UCLASS expand to),
`X.gen.cpp` (the constant records, construct functions and static registration) and the module's
`<Module>.init.gen.cpp` with the package record. The records have the layout the engine's
`UECodeGen_Private` structures take."""

import os
import re
import zlib

from errors import fail
from flags import (CLASS_MinimalAPI, CLASS_RequiredAPI, COMPILED_IN_CLASS_FLAGS, CPF_NativeAccessSpecifierPublic, CPF_OutParm, CPF_Parm,
                   CPF_ReturnParm, FUNC_ACCESS, FUNC_BlueprintCallable, FUNC_Final, FUNC_Native, FUNC_Static)
from declarations import parse_header
from property_types import Property, classify


def as_object_singleton(func):
    """A singleton record entry returning UObject*. The constructors return their own type
    (UClass*, UPackage*); calling one through a cast pointer of another function type is undefined
    and UBSan's function check stops on it, so each entry is a captureless lambda that converts."""
    return "[]() -> UObject* { return %s(); }" % func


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


def class_metadata(decl, include_path, module_relative):
    meta = dict(decl.meta)
    meta.update(decl.specifier_meta)
    meta["IncludePath"] = include_path
    meta["ModuleRelativePath"] = module_relative
    return meta


def struct_metadata(decl, module_relative):
    meta = dict(decl.meta)
    meta.update(decl.specifier_meta)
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
        declarations = parse_header(header)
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
        # The engine builds generated code without warnings for the parameters a thunk does not use.
        cpp.append("#pragma GCC diagnostic ignored \"-Wunused-parameter\"")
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
        meta = struct_metadata(decl, module_relative)
        for prop in decl.properties:
            prop.meta["ModuleRelativePath"] = module_relative
        if decl.noexport:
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
        self.emit_struct_getter("class UScriptStruct* %s::StaticStruct()" % name, name, short, info, cpp)
        cpp.append("template<> %s UScriptStruct* StaticStruct<%s>()" % (self.api, name))
        cpp.append("{")
        cpp.append("\treturn %s::StaticStruct();" % name)
        cpp.append("}")
        self.emit_struct_records(decl, meta, statics, info, cpp, external)
        registrations.append(("struct", name, "{ %s::StaticStruct, %s::NewStructOps, TEXT(%s), &%s, CONSTRUCT_RELOAD_VERSION_INFO(FStructReloadVersionInfo, sizeof(%s), %uU) }," % (
            name, statics, c_string(short), info, name, decl_hash)))

    def emit_struct_getter(self, signature, name, short, info, cpp):
        """The function that makes a struct's object on first use and hands back the same one after."""
        cpp.append(signature)
        cpp.append("{")
        cpp.append("\tif (!%s.OuterSingleton)" % info)
        cpp.append("\t{")
        cpp.append("\t\t%s.OuterSingleton = GetStaticStruct(Z_Construct_UScriptStruct_%s, (UObject*)%s(), TEXT(%s));" % (
            info, name, self.package_func, c_string(short)))
        cpp.append("\t}")
        cpp.append("\treturn %s.OuterSingleton;" % info)
        cpp.append("}")

    def emit_noexport_struct(self, decl, meta, statics, cpp, external, registrations):
        """A struct declared by hand elsewhere (Core's FGuid, FTransform): the records and construct
        function only; the type itself gains no members, so its struct object is reached through
        Z_Construct_UScriptStruct_<Name>."""
        name = decl.name
        short = name[1:]
        info = "Z_Registration_Info_UScriptStruct_%s" % name
        cpp.append("// Struct %s (noexport)" % name)
        cpp.append("static FStructRegistrationInfo %s;" % info)
        self.emit_struct_getter("static UScriptStruct* Z_StaticStruct_%s()" % name, name, short, info, cpp)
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
        members.append("\tstatic const UECodeGen_Private::FStructParams ReturnStructParams;")
        defs.append("const UECodeGen_Private::FStructParams %s::ReturnStructParams = {" % statics)
        defs.append("\t%s," % as_object_singleton(self.package_func))
        defs.append("\t%s," % super_func)
        defs.append("\t&NewStructOps,")
        defs.append("\t%s," % c_string(short))
        defs.append("\t%s," % ("PropPointers" if records else "nullptr"))
        defs.append("\t%s," % ("UE_ARRAY_COUNT(PropPointers)" if records else "0"))
        defs.append("\tsizeof(%s)," % name)
        defs.append("\talignof(%s)," % name)
        defs.append("\tRF_Public|RF_Transient|RF_MarkAsNative,")
        defs.append("\tEStructFlags(0x%08x)," % decl.struct_flags)
        defs.append("\t%s" % meta_params(meta, "Struct_MetaDataParams"))
        defs.append("};")
        self.emit_construct_function(cpp, statics, members, defs,
            "UScriptStruct* Z_Construct_UScriptStruct_%s()" % name,
            "%s.InnerSingleton" % info, "ConstructUScriptStruct", "ReturnStructParams")
        cpp.append("")

    def emit_class(self, decl, header, include_path, module_relative, file_id, prefix, gh, cpp, external, registrations):
        name = decl.name
        # A MinimalAPI class exports what a class of another module deriving from it needs.
        api = decl.api or (self.api if decl.class_flags & CLASS_MinimalAPI else "NO_API")
        flags = decl.class_flags | (CLASS_RequiredAPI if decl.api else 0)
        meta = class_metadata(decl, include_path, module_relative)
        for prop in decl.properties:
            prop.meta["ModuleRelativePath"] = module_relative
        statics = "Z_Construct_UClass_%s_Statics" % name

        static_flag_text = "0"
        for flag_name, value in COMPILED_IN_CLASS_FLAGS:
            if decl.static_flags & value:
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
        thunks = []
        for fn in decl.functions:
            params = ", ".join(p[0] for p in fn.params)
            if fn.kind == "NativeEvent":
                events.append("\tvirtual %s %s_Implementation(%s)%s; \\" % (fn.return_type, fn.name, params, " const" if fn.const else ""))
            else:
                thunks.append("\tDECLARE_FUNCTION(exec%s); \\" % fn.name)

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
        gh.append("#define %s_RPC_WRAPPERS_NO_PURE_DECLS \\" % prefix)
        gh.extend(thunks)
        gh.append("")
        gh.append("")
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
        gh.append("\t%s_RPC_WRAPPERS_NO_PURE_DECLS \\" % prefix)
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
        decl_hash = crc("\n".join(inclass + thunks + events + ctors))

        info = "Z_Registration_Info_UClass_%s" % name
        external.add("UClass* Z_Construct_UClass_%s();" % decl.base)
        cpp.append("// Class %s" % name)
        callables = [fn for fn in decl.functions if fn.kind == "Callable"]
        for fn in decl.functions:
            if fn.kind != "NativeEvent":
                continue
            args = ", ".join(p[1] for p in fn.params)
            params = ", ".join(p[0] for p in fn.params)
            cpp.append("%s %s::%s(%s)%s" % (fn.return_type, name, fn.name, params, " const" if fn.const else ""))
            cpp.append("{")
            call = "%s_Implementation(%s)" % (fn.name, args)
            cpp.append("\t%s%s;" % ("" if fn.return_type == "void" else "return ", call))
            cpp.append("}")
        for fn in callables:
            self.emit_thunk(name, fn, cpp)
        cpp.append("void %s::StaticRegisterNatives%s()" % (name, name))
        cpp.append("{")
        if callables:
            cpp.append("\tUClass* Class = %s::StaticClass();" % name)
            cpp.append("\tstatic const FNameNativePtrPair Funcs[] = {")
            for fn in callables:
                cpp.append("\t\t{ %s, &%s::exec%s }," % (c_string(fn.name), name, fn.name))
            cpp.append("\t};")
            cpp.append("\tFNativeFunctionRegistrar::RegisterFunctions(Class, Funcs, UE_ARRAY_COUNT(Funcs));")
        cpp.append("}")
        cpp.append("IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(%s);" % name)
        cpp.append("%s UClass* Z_Construct_UClass_%s_NoRegister()" % (self.api, name))
        cpp.append("{")
        cpp.append("\treturn %s::StaticClass();" % name)
        cpp.append("}")
        for fn in callables:
            self.emit_function_record(name, fn, module_relative, cpp, external)
        members = []
        defs = []
        meta_member(members, defs, statics, "Class_MetaDataParams", meta)
        records = self.property_records(name, statics, decl.properties, members, defs, external)
        if callables:
            members.append("\tstatic const UECodeGen_Private::FClassFunctionLinkInfo FuncInfo[];")
            defs.append("const UECodeGen_Private::FClassFunctionLinkInfo %s::FuncInfo[] = {" % statics)
            for fn in callables:
                defs.append("\t{ &Z_Construct_UFunction_%s_%s, %s }," % (name, fn.name, c_string(fn.name)))
            defs.append("};")
            defs.append("static_assert(UE_ARRAY_COUNT(%s::FuncInfo) < 2048);" % statics)
        members.append("\tstatic UObject* (*const DependentSingletons[])();")
        defs.append("UObject* (*const %s::DependentSingletons[])() = {" % statics)
        defs.append("\t%s," % as_object_singleton("Z_Construct_UClass_" + decl.base))
        defs.append("\t%s," % as_object_singleton(self.package_func))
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
        defs.append("\t%s," % ("FuncInfo" if callables else "nullptr"))
        defs.append("\t%s," % ("PropPointers" if records else "nullptr"))
        defs.append("\tnullptr,")
        defs.append("\tUE_ARRAY_COUNT(DependentSingletons),")
        defs.append("\t%s," % ("UE_ARRAY_COUNT(FuncInfo)" if callables else "0"))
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

    def function_parameters(self, fn):
        """The records of a callable function's parameters, then its return value."""
        props = []
        for (text, param_name), type_text in zip(fn.params, fn.param_types):
            prop = Property()
            prop.name = param_name
            prop.line = fn.line
            classify(self.current_header, fn.line, prop, type_text, 0)
            prop.flags = CPF_Parm | CPF_NativeAccessSpecifierPublic
            props.append((prop, type_text))
        if fn.return_type != "void":
            prop = Property()
            prop.name = "ReturnValue"
            prop.line = fn.line
            classify(self.current_header, fn.line, prop, fn.return_type, 0)
            prop.flags = CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_NativeAccessSpecifierPublic
            props.append((prop, fn.return_type))
        return props

    def emit_thunk(self, name, fn, cpp):
        """The native thunk: reads each parameter from the frame, calls the function, writes the result."""
        cpp.append("DEFINE_FUNCTION(%s::exec%s)" % (name, fn.name))
        cpp.append("{")
        args = []
        for (text, param_name), type_text in zip(fn.params, fn.param_types):
            if type_text == "bool":
                cpp.append("\tP_GET_UBOOL(Z_Param_%s);" % param_name)
                args.append("!!Z_Param_%s" % param_name)
            else:
                cpp.append("\tP_GET_PROPERTY(FIntProperty,Z_Param_%s);" % param_name)
                args.append("Z_Param_%s" % param_name)
        cpp.append("\tP_FINISH;")
        cpp.append("\tP_NATIVE_BEGIN;")
        call = "%s::%s(%s)" % (name, fn.name, ", ".join(args))
        if fn.return_type == "void":
            cpp.append("\t%s;" % call)
        else:
            cpp.append("\t*(%s*)Z_Param__Result=%s;" % (fn.return_type, call))
        cpp.append("\tP_NATIVE_END;")
        cpp.append("}")

    def emit_function_record(self, name, fn, module_relative, cpp, external):
        """The UFunction record of a callable function and the construct function that makes it."""
        statics = "Z_Construct_UFunction_%s_%s_Statics" % (name, fn.name)
        parms = "%s_event%s_Parms" % (name[1:], fn.name)
        props = self.function_parameters(fn)
        members = []
        defs = []
        if props:
            members.append("\tstruct %s" % parms)
            members.append("\t{")
            for prop, type_text in props:
                members.append("\t\t%s %s;" % (type_text, prop.name))
            members.append("\t};")
        records = self.property_records("%s::%s" % (statics, parms), statics, [p for p, _ in props], members, defs, external)
        meta = dict(fn.meta)
        meta.update(fn.specifier_meta)
        meta["ModuleRelativePath"] = module_relative
        meta_member(members, defs, statics, "Function_MetaDataParams", meta)
        flags = FUNC_Final | FUNC_Native | FUNC_Static | FUNC_BlueprintCallable | FUNC_ACCESS[fn.access]
        members.append("\tstatic const UECodeGen_Private::FFunctionParams FuncParams;")
        defs.append("const UECodeGen_Private::FFunctionParams %s::FuncParams = { (UObject*(*)())Z_Construct_UClass_%s, nullptr, %s, nullptr, nullptr, %s, %s, %s, RF_Public|RF_Transient|RF_MarkAsNative, (EFunctionFlags)0x%08X, 0, 0, %s };" % (
            statics, name, c_string(fn.name),
            "PropPointers" if records else "nullptr",
            "UE_ARRAY_COUNT(PropPointers)" if records else "0",
            "sizeof(%s::%s)" % (statics, parms) if props else "0",
            flags, meta_params(meta, "Function_MetaDataParams")))
        if props:
            defs.append("static_assert(sizeof(%s::%s) < 0xFFFF);" % (statics, parms))
        cpp.append("// Function %s" % fn.name)
        cpp.append("struct %s" % statics)
        cpp.append("{")
        cpp.extend(members)
        cpp.append("};")
        cpp.extend(defs)
        cpp.append("UFunction* Z_Construct_UFunction_%s_%s()" % (name, fn.name))
        cpp.append("{")
        cpp.append("\tstatic UFunction* ReturnFunction = nullptr;")
        cpp.append("\tif (!ReturnFunction)")
        cpp.append("\t{")
        cpp.append("\t\tUECodeGen_Private::ConstructUFunction(&ReturnFunction, %s::FuncParams);" % statics)
        cpp.append("\t}")
        cpp.append("\treturn ReturnFunction;")
        cpp.append("}")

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


