"""Engine flag values the records carry (EClassFlags, EPropertyFlags, EStructFlags, EPropertyGenFlags)."""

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

# The flags DECLARE_CLASS's COMPILED_IN_FLAGS spells out, in the order it spells them.
COMPILED_IN_CLASS_FLAGS = (
    ("CLASS_Abstract", CLASS_Abstract), ("CLASS_Transient", CLASS_Transient), ("CLASS_Config", CLASS_Config),
    ("CLASS_DefaultConfig", CLASS_DefaultConfig), ("CLASS_GlobalUserConfig", CLASS_GlobalUserConfig),
    ("CLASS_PerObjectConfig", CLASS_PerObjectConfig), ("CLASS_NotPlaceable", CLASS_NotPlaceable),
    ("CLASS_EditInlineNew", CLASS_EditInlineNew), ("CLASS_CollapseCategories", CLASS_CollapseCategories),
    ("CLASS_Const", CLASS_Const), ("CLASS_DefaultToInstanced", CLASS_DefaultToInstanced),
    ("CLASS_Deprecated", CLASS_Deprecated), ("CLASS_Optional", CLASS_Optional),
)

CPF_Edit = 0x0000000000000001
CPF_BlueprintVisible = 0x0000000000000004
CPF_ExportObject = 0x0000000000000008
CPF_BlueprintReadOnly = 0x0000000000000010
CPF_EditFixedSize = 0x0000000000000040
CPF_Parm = 0x0000000000000080
CPF_OutParm = 0x0000000000000100
CPF_ZeroConstructor = 0x0000000000000200
CPF_ReturnParm = 0x0000000000000400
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

STRUCT_NoExport = 0x00000008
STRUCT_Atomic = 0x00000010
STRUCT_Immutable = 0x00000020
# Native, and the C++ type is known: every struct this tool writes.
STRUCT_NativeAndKnown = 0x00000001 | 0x00000200

# EPropertyGenFlags.
GEN = {
    "Byte": 0x00, "Int8": 0x01, "Int16": 0x02, "Int": 0x03, "Int64": 0x04, "UInt16": 0x05, "UInt32": 0x06,
    "UInt64": 0x07, "Float": 0x0A, "Double": 0x0B, "Bool": 0x0C, "Class": 0x11, "Object": 0x12, "Name": 0x14,
    "Str": 0x15, "Array": 0x16, "Map": 0x17, "Struct": 0x19, "Text": 0x1D,
}
GEN_ObjectPtr = 0x40
GEN_NativeBool = 0x40

# Function flags of a reflected function.
FUNC_Final = 0x00000001
FUNC_Native = 0x00000400
FUNC_Static = 0x00002000
FUNC_Public = 0x00020000
FUNC_Private = 0x00040000
FUNC_Protected = 0x00080000
FUNC_BlueprintCallable = 0x04000000
FUNC_ACCESS = {"public": FUNC_Public, "protected": FUNC_Protected, "private": FUNC_Private}
