// Flags and macros of the object system: the reflection markers (UCLASS, UPROPERTY, ...), the
// GENERATED_BODY machinery the header tool's output plugs into, and the class declaration macros.

#pragma once

#include "CoreTypes.h"
#include "Misc/CoreMiscDefines.h"
#include "Misc/EnumClassFlags.h"

// Supplies the shared vocabulary of reflected code: markers that vanish or turn into generated
// macro names, bit flags for objects, classes, packages, properties and structs, and macros that
// write a class's static functions. A class uses them in stages: UCLASS and GENERATED_BODY expand
// to macros named after file and line, DECLARE_CLASS adds StaticClass and the allocation
// operators, and IMPLEMENT_CLASS_NO_AUTO_REGISTRATION defines the function behind StaticClass.
// That function passes size, flags, constructor callers and static hooks to
// GetPrivateStaticClassBody and keeps the class pointer in one registration record. Allocation and
// construction are separate steps: StaticAllocateObject supplies memory, then operator new with an
// EInternal pointer runs the constructor in it.
class UObject;
class UClass;
class FObjectInitializer;
class FReferenceCollector;
class FArchive;
class FVTableHelper;
// Used here only by reference inside a function pointer type, so the incomplete type is enough and
// its header need not be included.
struct FTopLevelAssetPath;
#include "Containers/ContainersFwd.h"

// Reflection markers: the header tool reads them, the compiler sees nothing (UCLASS expands to the
// class's prolog macro from the generated header).
#define UPROPERTY(...)
#define UFUNCTION(...)
// Unlike UCLASS this leaves no prolog behind, so a struct receives generated code only through the
// GENERATED_BODY inside it.
#define USTRUCT(...)
#define UENUM(...)
// Written inside a parameter list; because it expands to nothing, the list the compiler sees is an
// ordinary one.
#define UPARAM(...)

// The ## operator pastes its operands without expanding them first, so this macro must be reached
// through BODY_MACRO_COMBINE and not used directly.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)

// The line number is part of the name, so moving the marker to another line requires regenerated
// code; otherwise the result names a macro that does not exist. The arguments are for the header
// tool and are dropped here.
#define UCLASS(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _PROLOG)
#define GENERATED_BODY_LEGACY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)
// CURRENT_FILE_ID is looked up where the marker is used, not here, so the generated header of the
// file in question must be the one that defined it last.
#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()
// Goes to a generated macro of its own with the _LEGACY suffix, so it is not interchangeable with
// GENERATED_BODY, whereas GENERATED_USTRUCT_BODY is a plain alias of it.
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY_LEGACY()

#ifndef NO_API
#define NO_API
#endif

// Object flags.
enum EObjectFlags
{
	// Each flag below is a single bit, so a set of flags is the bitwise OR of its members and
	// membership is tested with &.
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	// DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER puts this on the helper objects it allocates, together
	// with RF_NeedLoad and RF_ClassDefaultObject.
	RF_TagGarbageTemp = 0x00000100,
	RF_NeedInitialization = 0x00000200,
	// Loading happens in two stages: FLinkerLoad::Preload clears this bit and leaves
	// RF_NeedPostLoad set, so an object without RF_NeedLoad may still be waiting for its PostLoad
	// step.
	RF_NeedLoad = 0x00000400,
	RF_KeepForCooker = 0x00000800,
	RF_NeedPostLoad = 0x00001000,
	RF_NeedPostLoadSubobjects = 0x00002000,
	RF_NewerVersionExists = 0x00004000,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
	RF_BeingRegenerated = 0x00020000,
	RF_DefaultSubObject = 0x00040000,
	RF_WasLoaded = 0x00080000,
	RF_TextExportTransient = 0x00100000,
	RF_LoadCompleted = 0x00200000,
	RF_InheritableComponentTemplate = 0x00400000,
	RF_DuplicateTransient = 0x00800000,
	RF_StrongRefOnFrame = 0x01000000,
	RF_NonPIEDuplicateTransient = 0x02000000,
	RF_WillBeLoaded = 0x08000000,
	RF_HasExternalPackage = 0x10000000,
	RF_MirroredGarbage = 0x40000000,
	// Occupies bit 31. A mask containing it turns negative when held in a signed 32-bit integer,
	// so compare a masked result with zero for inequality, not with "greater than".
	RF_AllocatedInSharedPage = 0x80000000,
};
// Supplies typed bit operators. Without them, RF_NeedLoad | RF_ClassDefaultObject would be a plain
// integer, which does not convert back to the EObjectFlags parameter of StaticAllocateObject.
ENUM_CLASS_FLAGS(EObjectFlags);

// The mask is 0x01 | 0x20 | 0x08 | 0x40 = 0x69. ANDing an owner's flags with it keeps just these
// four: for RF_Public | RF_Standalone (0x03) the result is RF_Public (0x01).
#define RF_PropagateToSubObjects ((EObjectFlags)(RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient))

// Internal flags the garbage collector looks at.
enum class EInternalObjectFlags : int32
{
	// These bits are numbered independently of EObjectFlags and overlap them: Garbage is 1 << 21 =
	// 0x00200000, the value of RF_LoadCompleted. The scoped enum keeps the two sets from being
	// mixed without a cast.
	None = 0,
	Garbage = 1 << 21,
	Native = 1 << 25,
	Async = 1 << 26,
	AsyncLoading = 1 << 27,
	Unreachable = 1 << 28,
	// Bit 30 is the highest one that stays positive in the int32 underlying type.
	RootSet = 1 << 30,
	// Same bit as Garbage, so code using either name sets and tests the same state; the old name
	// only adds a deprecation warning.
	PendingKill UE_DEPRECATED(5.0, "PendingKill has been renamed to Garbage.") = Garbage,
};
ENUM_CLASS_FLAGS(EInternalObjectFlags);

enum EClassFlags
{
	// The u suffix keeps the constants unsigned, which matters for CLASS_NewerVersionExists in bit
	// 31.
	CLASS_None = 0x00000000u,
	// Absent from CLASS_Inherit, so a subclass of an abstract class is not abstract unless it
	// declares the flag itself; UObject, for one, carries it.
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_Optional = 0x00000010u,
	CLASS_MatchedSerializers = 0x00000020u,
	CLASS_ProjectUserConfig = 0x00000040u,
	CLASS_Native = 0x00000080u,
	// The deprecated names still occupy their bits, so 0x00000100 and 0x00008000 must not be given
	// to new flags.
	CLASS_NoExport UE_DEPRECATED(5.1, "CLASS_NoExport should no longer be used.") = 0x00000100u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_PerObjectConfig = 0x00000400u,
	CLASS_ReplicationDataIsSetUp = 0x00000800u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_CollapseCategories = 0x00002000u,
	CLASS_Interface = 0x00004000u,
	CLASS_CustomConstructor UE_DEPRECATED(5.1, "CLASS_CustomConstructor should no longer be used.") = 0x00008000u,
	CLASS_Const = 0x00010000u,
	CLASS_NeedsDeferredDependencyLoading = 0x00020000u,
	CLASS_CompiledFromBlueprint = 0x00040000u,
	CLASS_MinimalAPI = 0x00080000u,
	CLASS_RequiredAPI = 0x00100000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	CLASS_TokenStreamAssembled = 0x00400000u,
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Hidden = 0x01000000u,
	// Also changes how the class name is derived: IMPLEMENT_CLASS_NO_AUTO_REGISTRATION skips the
	// leading U and, with this flag, the 11 characters of "DEPRECATED_". UFoo and UDEPRECATED_Foo
	// both register as Foo, so a class with the flag must have that prefix.
	CLASS_Deprecated = 0x02000000u,
	CLASS_HideDropDown = 0x04000000u,
	CLASS_GlobalUserConfig = 0x08000000u,
	CLASS_Intrinsic = 0x10000000u,
	CLASS_Constructed = 0x20000000u,
	CLASS_ConfigDoNotCheckDefaults = 0x40000000u,
	CLASS_NewerVersionExists = 0x80000000u,
};
ENUM_CLASS_FLAGS(EClassFlags);

// Flags a class takes over from its super class when it is constructed.
#define CLASS_Inherit ((EClassFlags)(CLASS_Transient | CLASS_Optional | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig | CLASS_ConfigDoNotCheckDefaults | CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference | CLASS_Deprecated | CLASS_DefaultToInstanced | CLASS_GlobalUserConfig | CLASS_ProjectUserConfig | CLASS_NeedsDeferredDependencyLoading))

// Every class compiled into a module carries CLASS_Intrinsic in its static flags.
#define COMPILED_IN_FLAGS(TStaticFlags) ((TStaticFlags) | CLASS_Intrinsic)

// Gives core reflection types a bit each, which lets a cast to one of them be a mask test in place
// of a walk up the super classes. Classes without a bit of their own pass CASTCLASS_None to
// DECLARE_CLASS.
enum EClassCastFlags : uint64
{
	CASTCLASS_None = 0x0000000000000000,
	CASTCLASS_UField = 0x0000000000000001,
	CASTCLASS_UEnum = 0x0000000000000004,
	CASTCLASS_UStruct = 0x0000000000000008,
	CASTCLASS_UScriptStruct = 0x0000000000000010,
	CASTCLASS_UClass = 0x0000000000000020,
	// Bit 34, which is why the enum needs a 64-bit underlying type; a uint32 copy of the mask
	// would lose it.
	CASTCLASS_UPackage = 0x0000000400000000,
	CASTCLASS_UFunction = 0x0000000000080000,
	CASTCLASS_AllFlags = 0xFFFFFFFFFFFFFFFF,
};
ENUM_CLASS_FLAGS(EClassCastFlags);

// The flag families reuse the same numbers: PKG_CompiledIn, CLASS_Optional and
// RF_ClassDefaultObject are all 0x10. As unscoped enums they convert to integers implicitly, so
// testing a value against the wrong family can compile and give a meaningless answer.
enum EPackageFlags
{
	PKG_None = 0x00000000,
	PKG_NewlyCreated = 0x00000001,
	PKG_ClientOptional = 0x00000002,
	PKG_ServerSideOnly = 0x00000004,
	PKG_CompiledIn = 0x00000010,
	PKG_ForDiffing = 0x00000020,
	PKG_EditorOnly = 0x00000040,
	PKG_Developer = 0x00000080,
	PKG_UncookedOnly = 0x00000100,
	PKG_Cooked = 0x00000200,
	PKG_ContainsNoAsset = 0x00000400,
	PKG_NotExternallyReferenceable = 0x00000800,
	PKG_UnversionedProperties = 0x00002000,
	PKG_ContainsMapData = 0x00004000,
	PKG_IsSaving = 0x00008000,
	PKG_Compiling = 0x00010000,
	PKG_ContainsMap = 0x00020000,
	PKG_RequiresLocalizationGather = 0x00040000,
	PKG_PlayInEditor = 0x00100000,
	PKG_ContainsScript = 0x00200000,
	PKG_DisallowExport = 0x00400000,
	PKG_CookGenerated = 0x08000000,
	PKG_DynamicImports = 0x10000000,
	PKG_RuntimeGenerated = 0x20000000,
	PKG_ReloadingForCooker = 0x40000000,
	PKG_FilterEditorOnly = 0x80000000,
};
ENUM_CLASS_FLAGS(EPackageFlags);

enum EPropertyFlags : uint64
{
	CPF_None = 0,
	CPF_Edit = 0x0000000000000001,
	CPF_ConstParm = 0x0000000000000002,
	CPF_BlueprintVisible = 0x0000000000000004,
	CPF_ExportObject = 0x0000000000000008,
	CPF_BlueprintReadOnly = 0x0000000000000010,
	CPF_Net = 0x0000000000000020,
	CPF_EditFixedSize = 0x0000000000000040,
	// Marks a property as a function parameter rather than a member. A return value is also a
	// parameter, normally CPF_Parm | CPF_OutParm | CPF_ReturnParm = 0x580, because ProcessEvent
	// writes it into the same parameter block as the arguments.
	CPF_Parm = 0x0000000000000080,
	CPF_OutParm = 0x0000000000000100,
	// Zeroed memory is a valid initial value for such a property, so no constructor has to run.
	// CPF_NoDestructor is the counterpart at the end of its life, and CPF_IsPlainOldData allows
	// copying by memory.
	CPF_ZeroConstructor = 0x0000000000000200,
	CPF_ReturnParm = 0x0000000000000400,
	CPF_DisableEditOnTemplate = 0x0000000000000800,
	CPF_NonNullable = 0x0000000000001000,
	CPF_Transient = 0x0000000000002000,
	CPF_Config = 0x0000000000004000,
	CPF_RequiredParm = 0x0000000000008000,
	CPF_DisableEditOnInstance = 0x0000000000010000,
	CPF_EditConst = 0x0000000000020000,
	CPF_GlobalConfig = 0x0000000000040000,
	CPF_InstancedReference = 0x0000000000080000,
	CPF_DuplicateTransient = 0x0000000000200000,
	CPF_SaveGame = 0x0000000001000000,
	CPF_NoClear = 0x0000000002000000,
	CPF_ReferenceParm = 0x0000000008000000,
	CPF_BlueprintAssignable = 0x0000000010000000,
	CPF_Deprecated = 0x0000000020000000,
	CPF_IsPlainOldData = 0x0000000040000000,
	CPF_RepSkip = 0x0000000080000000,
	// First flag above bit 31. It and those that follow are silently lost if property flags pass
	// through a 32-bit variable.
	CPF_RepNotify = 0x0000000100000000,
	CPF_Interp = 0x0000000200000000,
	CPF_NonTransactional = 0x0000000400000000,
	CPF_EditorOnly = 0x0000000800000000,
	CPF_NoDestructor = 0x0000001000000000,
	CPF_AutoWeak = 0x0000004000000000,
	CPF_ContainsInstancedReference = 0x0000008000000000,
	CPF_AssetRegistrySearchable = 0x0000010000000000,
	CPF_SimpleDisplay = 0x0000020000000000,
	CPF_AdvancedDisplay = 0x0000040000000000,
	CPF_Protected = 0x0000080000000000,
	CPF_BlueprintCallable = 0x0000100000000000,
	CPF_BlueprintAuthorityOnly = 0x0000200000000000,
	CPF_TextExportTransient = 0x0000400000000000,
	CPF_NonPIEDuplicateTransient = 0x0000800000000000,
	CPF_ExposeOnSpawn = 0x0001000000000000,
	CPF_PersistentInstance = 0x0002000000000000,
	CPF_UObjectWrapper = 0x0004000000000000,
	// Says the value can be hashed, which a property needs in order to serve as a map key or set
	// element.
	CPF_HasGetValueTypeHash = 0x0008000000000000,
	CPF_NativeAccessSpecifierPublic = 0x0010000000000000,
	CPF_NativeAccessSpecifierProtected = 0x0020000000000000,
	CPF_NativeAccessSpecifierPrivate = 0x0040000000000000,
	CPF_SkipSerialization = 0x0080000000000000,
};
ENUM_CLASS_FLAGS(EPropertyFlags);

// Equals 0x0070000000000000. Mask a property's flags with it first, then compare the result with
// one of the three specifiers.
#define CPF_NativeAccessSpecifiers ((EPropertyFlags)(CPF_NativeAccessSpecifierPublic | CPF_NativeAccessSpecifierProtected | CPF_NativeAccessSpecifierPrivate))

// How a container property's memory is allocated; the header tool writes None.
enum class EArrayPropertyFlags : uint8
{
	// The entries are numbered by position, 0 and 1, so inserting one before an existing entry
	// would change the stored values.
	None,
	UsesMemoryImageAllocator
};

// Kept as a type separate from EArrayPropertyFlags, so array and map flags cannot be swapped in a
// call by mistake.
enum class EMapPropertyFlags : uint8
{
	None,
	UsesMemoryImageAllocator
};

enum EStructFlags
{
	STRUCT_NoFlags = 0x00000000,
	STRUCT_Native = 0x00000001,
	STRUCT_IdenticalNative = 0x00000002,
	STRUCT_HasInstancedReference = 0x00000004,
	// Goes with the noexport specifier, as on the FGuid and FTransform mirrors, whose real C++
	// declarations live elsewhere.
	STRUCT_NoExport = 0x00000008,
	STRUCT_Atomic = 0x00000010,
	STRUCT_Immutable = 0x00000020,
	STRUCT_AddStructReferencedObjects = 0x00000040,
	STRUCT_RequiredAPI = 0x00000200,
};
ENUM_CLASS_FLAGS(EStructFlags);

// Used by the class-level operator new of generated classes.
enum EInternal
{
	// Selects an overload of the class-level operator new. Passing this value allocates a new
	// object through StaticAllocateObject; passing an EInternal pointer instead returns that
	// address unchanged, so the constructor runs in existing memory.
	EC_InternalUseOnlyConstructor
};

// The class's static hooks, as the engine collects them for each native class.
struct FAppendToClassSchemaContext;
// Holds plain function pointers because static functions cannot be virtual; the class object needs
// them to reach the hooks of a C++ type it knows only at run time.
class FUObjectCppClassStaticFunctions
{
public:
	// The object arrives as a UObject pointer, so an implementation has to cast ThisObject to its
	// own class before reading members.
	typedef void (*AddReferencedObjectsType)(UObject* ThisObject, FReferenceCollector& Collector);
	typedef void (*DeclareCustomVersionsType)(FArchive& Ar, const UClass* SpecificSubclass);
	typedef void (*AppendToClassSchemaType)(FAppendToClassSchemaContext& Context);
	typedef void (*DeclareConstructClassesType)(TArray<FTopLevelAssetPath>& OutConstructClasses, const UClass* SpecificSubclass);

	// Leaves all four hooks null, so a getter's result must be checked before it is called unless
	// the object is known to be filled.
	FUObjectCppClassStaticFunctions() = default;
	// The four pointer types all differ, so arguments given in the wrong order do not compile.
	FUObjectCppClassStaticFunctions(AddReferencedObjectsType InAddReferencedObjects, DeclareCustomVersionsType InDeclareCustomVersions,
		AppendToClassSchemaType InAppendToClassSchema, DeclareConstructClassesType InDeclareConstructClasses)
		: AddReferencedObjects(InAddReferencedObjects)
		, DeclareCustomVersions(InDeclareCustomVersions)
		, AppendToClassSchema(InAppendToClassSchema)
		, DeclareConstructClasses(InDeclareConstructClasses)
	{
	}

	// Hands out the pointer without calling it; null means that no hook was set.
	AddReferencedObjectsType GetAddReferencedObjects() const
	{
		return AddReferencedObjects;
	}
	DeclareCustomVersionsType GetDeclareCustomVersions() const
	{
		return DeclareCustomVersions;
	}
	AppendToClassSchemaType GetAppendToClassSchema() const
	{
		return AppendToClassSchema;
	}
	DeclareConstructClassesType GetDeclareConstructClasses() const
	{
		return DeclareConstructClasses;
	}
	// Assigns a default-constructed value, which puts every hook back to null and covers later
	// members too, as long as they have default initialisers.
	void Reset()
	{
		*this = FUObjectCppClassStaticFunctions();
	}

private:
	AddReferencedObjectsType AddReferencedObjects = nullptr;
	DeclareCustomVersionsType DeclareCustomVersions = nullptr;
	AppendToClassSchemaType AppendToClassSchema = nullptr;
	DeclareConstructClassesType DeclareConstructClasses = nullptr;
};

// Names are looked up through the base classes, so a class that does not declare a hook
// contributes the nearest inherited one, at the latest UObject's. A redeclared hook replaces the
// inherited one here, and must call Super itself if the base's work is still wanted.
#define UOBJECT_CPPCLASS_STATICFUNCTIONS_FORCLASS(TClass) \
	FUObjectCppClassStaticFunctions(&TClass::AddReferencedObjects, &TClass::DeclareCustomVersions, &TClass::AppendToClassSchema, &TClass::DeclareConstructClasses)

// Declares the class's registration entry points and its allocation; used by generated code.
#define DECLARE_CLASS(TClass, TSuperClass, TStaticFlags, TStaticCastFlags, TPackage, TRequiredAPI)                                                                         \
private:                                                                                                                                                                   \
	TClass& operator=(TClass&&);                                                                                                                                           \
	TClass& operator=(const TClass&);                                                                                                                                      \
	TRequiredAPI static UClass* GetPrivateStaticClass();                                                                                                                   \
                                                                                                                                                                           \
public:                                                                                                                                                                    \
	static constexpr EClassFlags StaticClassFlags = EClassFlags(TStaticFlags);                                                                                             \
	typedef TSuperClass Super;                                                                                                                                             \
	typedef TClass ThisClass;                                                                                                                                              \
	inline static UClass* StaticClass()                                                                                                                                    \
	{                                                                                                                                                                      \
		return GetPrivateStaticClass();                                                                                                                                    \
	}                                                                                                                                                                      \
	inline static const TCHAR* StaticPackage()                                                                                                                             \
	{                                                                                                                                                                      \
		return TPackage;                                                                                                                                                   \
	}                                                                                                                                                                      \
	inline static EClassCastFlags StaticClassCastFlags()                                                                                                                   \
	{                                                                                                                                                                      \
		return TStaticCastFlags;                                                                                                                                           \
	}                                                                                                                                                                      \
	inline void* operator new(const size_t, EInternal, UObject* InOuter = (UObject*)GetTransientPackage(), FName InName = NAME_None, EObjectFlags InSetFlags = RF_NoFlags) \
	{                                                                                                                                                                      \
		return StaticAllocateObject(StaticClass(), InOuter, InName, InSetFlags);                                                                                           \
	}                                                                                                                                                                      \
	inline void* operator new(const size_t, EInternal* InMem)                                                                                                              \
	{                                                                                                                                                                      \
		return (void*)InMem;                                                                                                                                               \
	}                                                                                                                                                                      \
	inline void operator delete(void* InMem)                                                                                                                               \
	{                                                                                                                                                                      \
		FMemory::Free(InMem);                                                                                                                                              \
	}

// Expands to nothing, so class bodies that mention it compile unchanged and gain no member.
#define DECLARE_SERIALIZER(TClass)

// Sets the WithinClass that IMPLEMENT_CLASS_NO_AUTO_REGISTRATION passes on, and adds a typed
// getter: DECLARE_WITHIN(UPackage) yields GetOuterUPackage(). The cast is unchecked, so the getter
// is valid only while the outer really is of that class; a null outer stays null.
#define DECLARE_WITHIN(TWithinClass)             \
	typedef class TWithinClass WithinClass;      \
	TWithinClass* GetOuter##TWithinClass() const \
	{                                            \
		return (TWithinClass*)GetOuter();        \
	}

// Only declares the constructor; DEFINE_VTABLE_PTR_HELPER_CTOR supplies the body. API comes before
// the declaration so that this one constructor can be exported even if the class is not.
#define DECLARE_VTABLE_PTR_HELPER_CTOR(API, TClass) \
	API TClass(FVTableHelper& Helper);

// Forwards the helper to Super, so every class up to UObject needs a constructor taking
// FVTableHelper. The body is empty, since the object is wanted for its virtual table and not for
// its contents.
#define DEFINE_VTABLE_PTR_HELPER_CTOR(TClass) \
	TClass::TClass(FVTableHelper& Helper)     \
		: Super(Helper)                       \
	{                                         \
	}

// Builds an object of the class for virtual-table lookup (hot reload): allocated in the transient
// package as a need-load default object, constructed through the FVTableHelper constructor.
#define DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(TClass)                                                                                                                \
	static UObject* __VTableCtorCaller(FVTableHelper& Helper)                                                                                                       \
	{                                                                                                                                                               \
		UObject* Memory = StaticAllocateObject(StaticClass(), (UObject*)GetTransientPackage(), NAME_None, RF_NeedLoad | RF_ClassDefaultObject | RF_TagGarbageTemp); \
		return Memory ? new ((EInternal*)Memory) TClass(Helper) : nullptr;                                                                                          \
	}

// Constructs in the memory X already holds, so nothing is allocated. X is not passed on; a
// constructor that needs the initializer gets it from FObjectInitializer::Get(), as
// UObject::CreateDefaultSubobject does.
#define DEFINE_DEFAULT_CONSTRUCTOR_CALL(TClass)                   \
	static void __DefaultConstructor(const FObjectInitializer& X) \
	{                                                             \
		new ((EInternal*)X.GetObj()) TClass;                      \
	}

// For classes whose constructor takes the initializer. It defines the same __DefaultConstructor as
// the macro above, so a class can use only one of the two.
#define DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(TClass) \
	static void __DefaultConstructor(const FObjectInitializer& X)  \
	{                                                              \
		new ((EInternal*)X.GetObj()) TClass(X);                    \
	}

// Implements GetPrivateStaticClass: the class object is built once, on the first request.
#define IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(TClass)                                             \
	FClassRegistrationInfo Z_Registration_Info_UClass_##TClass;                                  \
	UClass* TClass::GetPrivateStaticClass()                                                      \
	{                                                                                            \
		if (!Z_Registration_Info_UClass_##TClass.InnerSingleton)                                 \
		{                                                                                        \
			GetPrivateStaticClassBody(                                                           \
				StaticPackage(),                                                                 \
				(TCHAR*)TEXT(#TClass) + 1 + ((StaticClassFlags & CLASS_Deprecated) ? 11 : 0),    \
				Z_Registration_Info_UClass_##TClass.InnerSingleton,                              \
				StaticRegisterNatives##TClass,                                                   \
				sizeof(TClass),                                                                  \
				alignof(TClass),                                                                 \
				TClass::StaticClassFlags,                                                        \
				TClass::StaticClassCastFlags(),                                                  \
				TClass::StaticConfigName(),                                                      \
				(UClass::ClassConstructorType)InternalConstructor<TClass>,                       \
				(UClass::ClassVTableHelperCtorCallerType)InternalVTableHelperCtorCaller<TClass>, \
				UOBJECT_CPPCLASS_STATICFUNCTIONS_FORCLASS(TClass),                               \
				&TClass::Super::StaticClass,                                                     \
				&TClass::WithinClass::StaticClass);                                              \
		}                                                                                        \
		return Z_Registration_Info_UClass_##TClass.InnerSingleton;                               \
	}

// sizeof does not evaluate its operand, so the null pointer is never read. For a member int32
// Slots[4] the result is 16 / 4 = 4. It counts C arrays only: a TArray member would compile too,
// but give a number unrelated to its length.
#define CPP_ARRAY_DIM(ArrayName, ClassName) (sizeof(((ClassName*)0)->ArrayName) / sizeof(((ClassName*)0)->ArrayName[0]))

#if WITH_METADATA
// The trailing comma belongs to the expansion, so callers write the next argument directly after
// the macro. Adding a comma of their own would leave an empty argument.
#define METADATA_PARAMS(x, y) x, y,
#else
// Drops both values and the comma, so a list stays well formed without metadata; the fields or
// parameters it fills must be compiled out under the same condition.
#define METADATA_PARAMS(x, y)
#endif

// The class object of a native class; generated headers declare the specialisations.
template <class T>
UClass* StaticClass()
{
	// The T:: qualification picks the class's own static member and not this template, so T must
	// be a complete type here.
	return T::StaticClass();
}
