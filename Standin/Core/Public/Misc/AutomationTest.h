// Automation tests as the engine's automation framework runs them: a test object registers itself by
// name when its module is loaded and unregisters when it is destroyed; an FAutomationSpecBase's Define()
// lays out Describe/It blocks, and each It is one test command run with the BeforeEach and AfterEach
// blocks around it.

#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/Build.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"

namespace EAutomationTestFlags
{
	// The flags sit in two separate groups: contexts in the lowest four bits (mask 0x0000000F) and
	// filters in bits 24 to 29 (mask 0x3F000000). EditorContext | EngineFilter, for example, is
	// 0x02000001, and each mask picks its own part back out. A new flag must also be added to its
	// group's mask, or the static_asserts in BEGIN_DEFINE_SPEC won't count it.
	enum Type : uint32
	{
		EditorContext = 0x00000001,
		ClientContext = 0x00000002,
		ServerContext = 0x00000004,
		CommandletContext = 0x00000008,
		ApplicationContextMask = EditorContext | ClientContext | ServerContext | CommandletContext,

		SmokeFilter = 0x01000000,
		EngineFilter = 0x02000000,
		ProductFilter = 0x04000000,
		PerfFilter = 0x08000000,
		StressFilter = 0x10000000,
		NegativeFilter = 0x20000000,
		FilterMask = SmokeFilter | EngineFilter | ProductFilter | PerfFilter | StressFilter | NegativeFilter,
	};
}

enum class EAutomationEventType : uint8
{
	Info,
	Warning,
	Error,
};

struct CORE_API FAutomationEvent
{
	FAutomationEvent(EAutomationEventType InType, const FString& InMessage);

	EAutomationEventType Type;
	FString Message;
};

struct CORE_API FAutomationExecutionEntry
{
	// Explicit, so an event never turns into an entry by silent conversion.
	explicit FAutomationExecutionEntry(const FAutomationEvent& InEvent);

	FAutomationEvent Event;
};

/** What one run of a test reported. */
class CORE_API FAutomationTestExecutionInfo
{
public:
	void Clear();
	void AddEvent(const FAutomationEvent& Event);
	int32 GetErrorTotal() const;
	// Refers to the object's own array: a later AddEvent or Clear changes what the caller sees,
	// and the reference must not outlive this object.
	const TArray<FAutomationExecutionEntry>& GetEntries() const;

	// Starts as false, so a run that never gets as far as setting it reads as failed.
	bool bSuccessful = false;

private:
	TArray<FAutomationExecutionEntry> Entries;
	int32 Errors = 0;
	int32 Warnings = 0;
};

/** One runnable test: a test object's name with one of its test commands. */
class CORE_API FAutomationTestInfo
{
public:
	FAutomationTestInfo(const FString& InDisplayName, const FString& InFullTestPath, uint32 InTestFlags, const FString& InTestName, const FString& InTestParameter);

	const FString& GetDisplayName() const;
	const FString& GetFullTestPath() const;
	uint32 GetTestFlags() const;
	// The test name and the parameter together identify what
	// FAutomationTestFramework::RunTestCommand has to run.
	const FString& GetTestName() const;
	const FString& GetTestParameter() const;

private:
	FString DisplayName;
	FString FullTestPath;
	uint32 TestFlags;
	FString TestName;
	FString TestParameter;
};

class CORE_API FAutomationTestBase
{
public:
	FAutomationTestBase(const FString& InName, const bool bInComplexTask);
	// Virtual because test objects are handled through pointers to this base.
	virtual ~FAutomationTestBase();

	// The registry holds plain pointers under a name, so a test object is identified by its
	// address. A copy would be a second object claiming the same name.
	FAutomationTestBase(const FAutomationTestBase&) = delete;
	FAutomationTestBase& operator=(const FAutomationTestBase&) = delete;

	// Pure here, so neither this class's constructor nor its destructor may call it: the derived
	// part doesn't exist at those times.
	virtual uint32 GetTestFlags() const = 0;
	virtual FString GetBeautifiedTestName() const = 0;
	virtual FString GetTestSourceFileName() const;
	virtual int32 GetTestSourceFileLine() const;

	// The default for StackOffset is chosen by the static type of the caller's object, so an
	// override should repeat the same default of 0.
	virtual void AddError(const FString& InError, int32 StackOffset = 0);
	bool HasAnyErrors() const;

	// Both values should have the same type. An int32 with a uint32, or a float with a double,
	// fits two overloads equally well and doesn't compile: write 1.0f, not 1.0, next to a float.
	bool TestEqual(const TCHAR* What, const int32 Actual, const int32 Expected);
	bool TestEqual(const TCHAR* What, const int64 Actual, const int64 Expected);
	bool TestEqual(const TCHAR* What, const uint32 Actual, const uint32 Expected);
	bool TestEqual(const TCHAR* What, const float Actual, const float Expected, float Tolerance = UE_KINDA_SMALL_NUMBER);
	bool TestEqual(const TCHAR* What, const double Actual, const double Expected, double Tolerance = UE_KINDA_SMALL_NUMBER);
	bool TestEqual(const TCHAR* What, const FString& Actual, const FString& Expected);
	// Matches a literal as Expected directly, without first building an FString at the call.
	bool TestEqual(const TCHAR* What, const FString& Actual, const TCHAR* Expected);
	bool TestEqual(const TCHAR* What, const FName& Actual, const FName& Expected);
	bool TestEqual(const TCHAR* What, const FText& Actual, const FText& Expected);
	bool TestTrue(const TCHAR* What, bool Value);
	bool TestFalse(const TCHAR* What, bool Value);

	// Returns the outcome as well as reporting it, so a test can stop before it dereferences the
	// pointer. What is printed with %s and must be a null-terminated string.
	template <typename ValueType>
	bool TestNotNull(const TCHAR* What, const ValueType* Pointer)
	{
		if (Pointer == nullptr)
		{
			// The 1 is passed as StackOffset because this call is made one level below the test's
			// own code.
			AddError(FString::Printf(TEXT("Expected '%s' to be not null."), What), 1);
			return false;
		}
		return true;
	}

	// Mode is deduced along with the value type, so one template serves shared pointers of either
	// threading mode.
	template <typename ValueType, ESPMode Mode>
	bool TestValid(const TCHAR* What, const TSharedPtr<ValueType, Mode>& SharedPointer)
	{
		if (!SharedPointer.IsValid())
		{
			AddError(FString::Printf(TEXT("Expected '%s' to be valid."), What), 1);
			return false;
		}
		return true;
	}

	// The reverse of TestValid: it reports an error when the pointer still refers to an object,
	// for instance after code that should have reset it.
	template <typename ValueType, ESPMode Mode>
	bool TestInvalid(const TCHAR* What, const TSharedPtr<ValueType, Mode>& SharedPointer)
	{
		if (SharedPointer.IsValid())
		{
			AddError(FString::Printf(TEXT("Expected '%s' to be invalid."), What), 1);
			return false;
		}
		return true;
	}

	/** Runs one test command (a Parameter from GetTests); errors go to the current execution. */
	bool RunTestCommand(const FString& Parameters, FAutomationTestExecutionInfo& OutExecutionInfo);

	/** The runnable commands of this test object: display names and the parameters that run them. */
	virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const = 0;

protected:
	virtual bool RunTest(const FString& Parameters) = 0;

	FString TestName;

private:
	// Not owned. It refers to the caller's execution info, so it is only usable while that object
	// is alive.
	FAutomationTestExecutionInfo* CurrentExecution = nullptr;
};

/** The registry of test objects, filled as modules load. */
class CORE_API FAutomationTestFramework
{
public:
	// Has to work during static initialization, because the objects made by END_DEFINE_SPEC are
	// constructed at namespace scope.
	static FAutomationTestFramework& Get();

	// The pointer must stay good until the name is unregistered, since the map keeps it without
	// owning the object.
	bool RegisterAutomationTest(const FString& InTestNameToRegister, FAutomationTestBase* InTestToRegister);
	bool UnregisterAutomationTest(const FString& InTestNameToUnregister);

	/** Every runnable test command of every registered test object. */
	void GetValidTestNames(TArray<FAutomationTestInfo>& TestInfo) const;

	/** Runs one test command, named as GetValidTestNames gives it (test name and parameter). */
	bool RunTestCommand(const FAutomationTestInfo& Test, FAutomationTestExecutionInfo& OutExecutionInfo);

private:
	// One object per name. END_DEFINE_SPEC uses the class name as the key, so spec classes need
	// distinct names across all modules, even if they live in different namespaces.
	TMap<FString, FAutomationTestBase*> AutomationTestClassNameToInstanceMap;
};

/** A test object whose Define() lays out Describe, It, BeforeEach and AfterEach blocks. */
class CORE_API FAutomationSpecBase : public FAutomationTestBase
{
public:
	FAutomationSpecBase(const FString& InName, const bool bInComplexTask);
	virtual ~FAutomationSpecBase() override;

	virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const override;

protected:
	// Being virtual, this can't be reached from the base constructor, so the blocks have to be
	// laid out later, once the whole object exists.
	virtual void Define() = 0;
	virtual bool RunTest(const FString& InParameters) override;

	// DoWork belongs to the definition phase: the blocks it declares are nested in this one.
	void Describe(const FString& InDescription, TFunction<void()> DoWork);
	// DoWork runs as a test command, after Define() has returned. It must not capture Define()'s
	// locals by reference; state shared between blocks belongs in members of the spec class.
	void It(const FString& InDescription, TFunction<void()> DoWork);
	void BeforeEach(TFunction<void()> DoWork);
	void AfterEach(TFunction<void()> DoWork);

private:
	// Only declared here, which keeps their layout out of the header. Code that looks inside them
	// needs the full definitions.
	struct FDescribeScope;
	struct FTestCase;

	void EnsureDefinitions() const;

	// Mutable, like TestCases, so that the const functions GetTests and EnsureDefinitions can
	// write it.
	mutable bool bHasBeenDefined = false;
	mutable TArray<TSharedRef<FTestCase>> TestCases;
	// While Define() runs: the open Describe blocks, innermost last.
	TArray<TSharedRef<FDescribeScope>> DefinitionScopes;
};

// Opens the spec class and leaves it open in its protected section, so members written before
// END_DEFINE_SPEC are protected. TFlags must be a compile-time constant with at least one context
// and one filter, and PrettyName a string literal, as TEXT() is applied to it. __FILE__ and
// __LINE__ give the place where the macro is used. The body of Define() is written separately, as
// TClass::Define().
#define BEGIN_DEFINE_SPEC(TClass, PrettyName, TFlags)                                                                               \
	class TClass : public FAutomationSpecBase                                                                                       \
	{                                                                                                                               \
	public:                                                                                                                         \
		TClass(const FString& InName)                                                                                               \
			: FAutomationSpecBase(InName, false)                                                                                    \
		{                                                                                                                           \
			static_assert(((TFlags)&EAutomationTestFlags::ApplicationContextMask) != 0, "AutomationTest has no application flag."); \
			static_assert(((TFlags)&EAutomationTestFlags::FilterMask) != 0, "AutomationTest has no filter flag.");                  \
		}                                                                                                                           \
		virtual uint32 GetTestFlags() const override                                                                                \
		{                                                                                                                           \
			return TFlags;                                                                                                          \
		}                                                                                                                           \
		virtual FString GetBeautifiedTestName() const override                                                                      \
		{                                                                                                                           \
			return TEXT(PrettyName);                                                                                                \
		}                                                                                                                           \
		virtual FString GetTestSourceFileName() const override                                                                      \
		{                                                                                                                           \
			return FString(__FILE__);                                                                                               \
		}                                                                                                                           \
		virtual int32 GetTestSourceFileLine() const override                                                                        \
		{                                                                                                                           \
			return __LINE__;                                                                                                        \
		}                                                                                                                           \
                                                                                                                                    \
	protected:                                                                                                                      \
		virtual void Define() override;

#define END_DEFINE_SPEC(TClass)                               \
	}                                                         \
	;                                                         \
	namespace                                                 \
	{                                                         \
		TClass TClass##AutomationSpecInstance(TEXT(#TClass)); \
	}
