/*
 * Registers test objects by name, lists the tests they offer and runs one at a time, collecting
 * its events. A test registers in its constructor; GetValidTestNames pairs its name with each
 * command, and the framework's RunTestCommand uses that pair to find and run it. During a run
 * CurrentExecution points at the caller's result object, which is where AddError and the Test
 * functions report. Specs build their cases once by running Define, where Describe, BeforeEach,
 * AfterEach and It work on a stack of scopes, and RunTest then picks a case by id.
 */
#include "Misc/AutomationTest.h"

#include <cmath>

FAutomationEvent::FAutomationEvent(EAutomationEventType InType, const FString& InMessage)
	: Type(InType)
	, Message(InMessage)
{
}

FAutomationExecutionEntry::FAutomationExecutionEntry(const FAutomationEvent& InEvent)
	: Event(InEvent)
{
}

void FAutomationTestExecutionInfo::Clear()
{
	Entries.Reset();
	Errors = 0;
	Warnings = 0;
	// A cleared result counts as failed until RunTestCommand has set the outcome.
	bSuccessful = false;
}

void FAutomationTestExecutionInfo::AddEvent(const FAutomationEvent& Event)
{
	// Every event is kept, but only errors and warnings are counted; errors alone decide success.
	Entries.Add(FAutomationExecutionEntry(Event));
	if (Event.Type == EAutomationEventType::Error)
	{
		++Errors;
	}
	else if (Event.Type == EAutomationEventType::Warning)
	{
		++Warnings;
	}
}

int32 FAutomationTestExecutionInfo::GetErrorTotal() const
{
	return Errors;
}

const TArray<FAutomationExecutionEntry>& FAutomationTestExecutionInfo::GetEntries() const
{
	return Entries;
}

FAutomationTestInfo::FAutomationTestInfo(const FString& InDisplayName, const FString& InFullTestPath, uint32 InTestFlags, const FString& InTestName, const FString& InTestParameter)
	: DisplayName(InDisplayName)
	, FullTestPath(InFullTestPath)
	, TestFlags(InTestFlags)
	, TestName(InTestName)
	, TestParameter(InTestParameter)
{
}

const FString& FAutomationTestInfo::GetDisplayName() const
{
	return DisplayName;
}

const FString& FAutomationTestInfo::GetFullTestPath() const
{
	return FullTestPath;
}

uint32 FAutomationTestInfo::GetTestFlags() const
{
	return TestFlags;
}

const FString& FAutomationTestInfo::GetTestName() const
{
	return TestName;
}

const FString& FAutomationTestInfo::GetTestParameter() const
{
	return TestParameter;
}

FAutomationTestBase::FAutomationTestBase(const FString& InName, const bool bInComplexTask)
	: TestName(InName)
{
	(void)bInComplexTask;
	FAutomationTestFramework::Get().RegisterAutomationTest(InName, this);
}

FAutomationTestBase::~FAutomationTestBase()
{
	FAutomationTestFramework::Get().UnregisterAutomationTest(TestName);
}

FString FAutomationTestBase::GetTestSourceFileName() const
{
	return FString();
}

int32 FAutomationTestBase::GetTestSourceFileLine() const
{
	return 0;
}

void FAutomationTestBase::AddError(const FString& InError, int32 StackOffset)
{
	(void)StackOffset;
	// Outside RunTestCommand there is no result to write to, so the error is dropped. A check made
	// then still returns false.
	if (CurrentExecution != nullptr)
	{
		CurrentExecution->AddEvent(FAutomationEvent(EAutomationEventType::Error, InError));
	}
}

bool FAutomationTestBase::HasAnyErrors() const
{
	return CurrentExecution != nullptr && CurrentExecution->GetErrorTotal() > 0;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const int32 Actual, const int32 Expected)
{
	if (Actual != Expected)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be %d, but it was %d."), What, Expected, Actual), 1);
		return false;
	}
	return true;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const int64 Actual, const int64 Expected)
{
	if (Actual != Expected)
	{
		// The casts make the arguments match %lld even where int64 is a different type from long
		// long.
		AddError(FString::Printf(TEXT("Expected '%s' to be %lld, but it was %lld."), What, static_cast<long long>(Expected), static_cast<long long>(Actual)), 1);
		return false;
	}
	return true;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const uint32 Actual, const uint32 Expected)
{
	if (Actual != Expected)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be %u, but it was %u."), What, Expected, Actual), 1);
		return false;
	}
	return true;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const float Actual, const float Expected, float Tolerance)
{
	return TestEqual(What, static_cast<double>(Actual), static_cast<double>(Expected), static_cast<double>(Tolerance));
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const double Actual, const double Expected, double Tolerance)
{
	// Written as a negated <= so that NaN fails: a comparison with NaN is false, whereas
	// "difference > Tolerance" would let it pass. A difference equal to the tolerance is accepted.
	if (!(std::fabs(Actual - Expected) <= Tolerance))
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be %f, but it was %f within tolerance %f."), What, Expected, Actual, Tolerance), 1);
		return false;
	}
	return true;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const FString& Actual, const FString& Expected)
{
	// Case matters here: "Abc" and "abc" are reported as different.
	if (!Actual.Equals(Expected, ESearchCase::CaseSensitive))
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be \"%s\", but it was \"%s\"."), What, *Expected, *Actual), 1);
		return false;
	}
	return true;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const FString& Actual, const TCHAR* Expected)
{
	return TestEqual(What, Actual, FString(Expected));
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const FName& Actual, const FName& Expected)
{
	if (Actual != Expected)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be \"%s\", but it was \"%s\"."), What, *Expected.ToString(), *Actual.ToString()), 1);
		return false;
	}
	return true;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const FText& Actual, const FText& Expected)
{
	// Only the text's string form is compared, so two texts that read alike are equal whatever
	// their origin.
	return TestEqual(What, Actual.ToString(), Expected.ToString());
}

bool FAutomationTestBase::TestTrue(const TCHAR* What, bool Value)
{
	if (!Value)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be true."), What), 1);
		return false;
	}
	return true;
}

bool FAutomationTestBase::TestFalse(const TCHAR* What, bool Value)
{
	if (Value)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be false."), What), 1);
		return false;
	}
	return true;
}

bool FAutomationTestBase::RunTestCommand(const FString& Parameters, FAutomationTestExecutionInfo& OutExecutionInfo)
{
	// Clearing first lets a caller reuse one result object without carrying over errors from the
	// previous run.
	OutExecutionInfo.Clear();
	CurrentExecution = &OutExecutionInfo;
	const bool bRan = RunTest(Parameters);
	// Both conditions are needed: a test may return true although a check has failed, or return
	// false without having reported an error.
	OutExecutionInfo.bSuccessful = bRan && OutExecutionInfo.GetErrorTotal() == 0;
	// The result belongs to the caller and may be gone after this call, so the pointer must not
	// outlast the run.
	CurrentExecution = nullptr;
	return OutExecutionInfo.bSuccessful;
}

FAutomationTestFramework& FAutomationTestFramework::Get()
{
	// Never destroyed: test objects of modules unloaded at exit unregister after static destruction
	// has begun.
	static FAutomationTestFramework* const Framework = new FAutomationTestFramework();
	return *Framework;
}

bool FAutomationTestFramework::RegisterAutomationTest(const FString& InTestNameToRegister, FAutomationTestBase* InTestToRegister)
{
	// The first test registered under a name keeps it; a later one is refused and the map stays as
	// it was.
	if (AutomationTestClassNameToInstanceMap.Contains(InTestNameToRegister))
	{
		return false;
	}
	AutomationTestClassNameToInstanceMap.Add(InTestNameToRegister, InTestToRegister);
	return true;
}

bool FAutomationTestFramework::UnregisterAutomationTest(const FString& InTestNameToUnregister)
{
	return AutomationTestClassNameToInstanceMap.Remove(InTestNameToUnregister) > 0;
}

void FAutomationTestFramework::GetValidTestNames(TArray<FAutomationTestInfo>& TestInfo) const
{
	TestInfo.Reset();
	for (const auto& Entry : AutomationTestClassNameToInstanceMap)
	{
		const FAutomationTestBase* Test = Entry.Value;
		TArray<FString> Names;
		TArray<FString> Commands;
		Test->GetTests(Names, Commands);
		// Names and Commands are parallel arrays, and stopping at the shorter one keeps both
		// indexes valid.
		for (int32 Index = 0; Index < Names.Num() && Index < Commands.Num(); ++Index)
		{
			const FString Display = Test->GetBeautifiedTestName() + TEXT(".") + Names[Index];
			// Entry.Key and the command are what RunTestCommand needs later to find the test and
			// its case; the display name is not used for the lookup.
			TestInfo.Add(FAutomationTestInfo(Display, Display, Test->GetTestFlags(), Entry.Key, Commands[Index]));
		}
	}
}

bool FAutomationTestFramework::RunTestCommand(const FAutomationTestInfo& Test, FAutomationTestExecutionInfo& OutExecutionInfo)
{
	// Find returns a pointer to the map's value, itself a pointer, hence the double dereference
	// below.
	FAutomationTestBase* const* Found = AutomationTestClassNameToInstanceMap.Find(Test.GetTestName());
	if (Found == nullptr)
	{
		// An unknown name is reported as an error inside the result as well, so a caller reading
		// only the entries still learns why nothing ran.
		OutExecutionInfo.Clear();
		OutExecutionInfo.AddEvent(FAutomationEvent(EAutomationEventType::Error, FString::Printf(TEXT("No automation test named %s is registered."), *Test.GetTestName())));
		return false;
	}
	return (*Found)->RunTestCommand(Test.GetTestParameter(), OutExecutionInfo);
}

// One level of the Describe stack, needed only while Define runs. It copies the blocks into each
// case, so the scopes can be thrown away afterwards.
struct FAutomationSpecBase::FDescribeScope
{
	FString Description;
	TArray<TFunction<void()>> BeforeEach;
	TArray<TFunction<void()>> AfterEach;
};

// A case holds its own copies of the blocks it needs and can run long after the scopes are gone.
struct FAutomationSpecBase::FTestCase
{
	FString Id;
	FString Description;
	// Outermost first, each Describe's BeforeEach blocks in the order written.
	TArray<TFunction<void()>> BeforeEach;
	TFunction<void()> Work;
	// Innermost first.
	TArray<TFunction<void()>> AfterEach;
};

FAutomationSpecBase::FAutomationSpecBase(const FString& InName, const bool bInComplexTask)
	: FAutomationTestBase(InName, bInComplexTask)
{
}

FAutomationSpecBase::~FAutomationSpecBase() = default;

void FAutomationSpecBase::EnsureDefinitions() const
{
	if (bHasBeenDefined)
	{
		return;
	}
	// Define() only lays the blocks out, once, when the test object is first listed or run.
	FAutomationSpecBase* Self = const_cast<FAutomationSpecBase*>(this);
	// This root scope has an empty description. It gives blocks written outside any Describe a
	// place to go, because BeforeEach and AfterEach use the last scope on the stack.
	Self->DefinitionScopes.Add(MakeShared<FDescribeScope>());
	Self->Define();
	Self->DefinitionScopes.Reset();
	bHasBeenDefined = true;
}

void FAutomationSpecBase::GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const
{
	EnsureDefinitions();
	for (const TSharedRef<FTestCase>& Case : TestCases)
	{
		OutBeautifiedNames.Add(Case->Description);
		OutTestCommands.Add(Case->Id);
	}
}

bool FAutomationSpecBase::RunTest(const FString& InParameters)
{
	EnsureDefinitions();
	for (const TSharedRef<FTestCase>& Case : TestCases)
	{
		// The parameter is the id that GetTests listed as the command, not the description.
		if (Case->Id != InParameters)
		{
			continue;
		}
		// A failing block does not stop the later ones; errors are looked at only after all of
		// them have run.
		for (const TFunction<void()>& Work : Case->BeforeEach)
		{
			Work();
		}
		// As the engine does, an It is skipped once a BeforeEach has failed, and AfterEach always runs.
		if (!HasAnyErrors())
		{
			Case->Work();
		}
		for (const TFunction<void()>& Work : Case->AfterEach)
		{
			Work();
		}
		// True means only that the case was found and run. Failed checks are in the error count,
		// which RunTestCommand combines with this value.
		return true;
	}
	AddError(FString::Printf(TEXT("%s has no test \"%s\"."), *TestName, *InParameters));
	return false;
}

void FAutomationSpecBase::Describe(const FString& InDescription, TFunction<void()> DoWork)
{
	const TSharedRef<FDescribeScope> Scope = MakeShared<FDescribeScope>();
	Scope->Description = InDescription;
	// The scope stays on the stack just while DoWork runs, so nested Describe and It calls see it
	// and later siblings do not.
	DefinitionScopes.Add(Scope);
	DoWork();
	DefinitionScopes.Pop();
}

void FAutomationSpecBase::It(const FString& InDescription, TFunction<void()> DoWork)
{
	const TSharedRef<FTestCase> Case = MakeShared<FTestCase>();
	FString Description;
	// Blocks are copied as they stand at this moment, so a BeforeEach or AfterEach applies only to
	// the It calls written after it.
	for (const TSharedRef<FDescribeScope>& Scope : DefinitionScopes)
	{
		// Skipping empty descriptions keeps the root scope from adding a leading space. It("reads
		// digits") inside Describe("Parser") and Describe("numbers") becomes "Parser numbers reads
		// digits".
		if (!Scope->Description.IsEmpty())
		{
			Description += Scope->Description + TEXT(" ");
		}
		for (const TFunction<void()>& Work : Scope->BeforeEach)
		{
			Case->BeforeEach.Add(Work);
		}
	}
	// Walking from the innermost scope outwards undoes set-up in reverse order of nesting. Within
	// one scope the blocks keep the order they were written in.
	for (int32 Index = DefinitionScopes.Num() - 1; Index >= 0; --Index)
	{
		for (const TFunction<void()>& Work : DefinitionScopes[Index]->AfterEach)
		{
			Case->AfterEach.Add(Work);
		}
	}
	Case->Description = Description + InDescription;
	// The id is the case's index, taken before it is added, so the first is "0". Inserting an It
	// shifts the ids of those defined after it, so ids should not be stored across code changes.
	Case->Id = FString::Printf(TEXT("%d"), TestCases.Num());
	Case->Work = MoveTemp(DoWork);
	TestCases.Add(Case);
}

// Valid only while Define is running: outside it the stack is empty and there is no last scope.
// The same holds for AfterEach.
void FAutomationSpecBase::BeforeEach(TFunction<void()> DoWork)
{
	DefinitionScopes.Last()->BeforeEach.Add(MoveTemp(DoWork));
}

void FAutomationSpecBase::AfterEach(TFunction<void()> DoWork)
{
	DefinitionScopes.Last()->AfterEach.Add(MoveTemp(DoWork));
}
