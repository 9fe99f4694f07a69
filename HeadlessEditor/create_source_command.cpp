// livelink create-kelvimo <port>: the runtime module's blueprint function that opens a source without
// the editor's panel, called through reflection the way a blueprint calls it.

#include "LiveLinkClient.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "class_lookup.h"
#include "commands.h"
#include "editor_context.h"
#include "session.h"
#include "text_conversion.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	namespace
	{
		const char* const LibraryClass = "/Script/kelvimo_runtime.KelvimoSourceLibrary";
		const char* const FunctionName = "create_kelvimo_source";

		bool ParseWhole(const std::string& Text, int32& OutValue)
		{
			char* End = nullptr;
			const long long Value = std::strtoll(Text.c_str(), &End, 10);
			if (Text.empty() || End != Text.c_str() + Text.size() || Value < INT32_MIN || Value > INT32_MAX)
			{
				return false;
			}
			OutValue = static_cast<int32>(Value);
			return true;
		}
	}

	void RegisterCreateSourceCommand(FSession& Session, FEditorContext& Context)
	{
		FEditorContext* ContextPtr = &Context;
		Session.AddCommand({"livelink create-kelvimo", "<port>",
			"open a Kelvimo source on a port through the runtime module's blueprint function, as a packaged game or a level script would", 1, 1,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments) {
			int32 Port = 0;
			if (!ParseWhole(Arguments[0], Port))
			{
				Session.Error("the port must be a whole number, not \"" + Arguments[0] + "\"");
				return;
			}
			UClass* Class = FindClassByName(LibraryClass);
			UFunction* Function = Class != nullptr ? Class->FindFunctionByName(FName(FunctionName)) : nullptr;
			if (Function == nullptr || !Function->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintCallable))
			{
				// Appended in place: GCC 12 at -O2 sees a false array-bounds overflow in operator+ on a
				// temporary string and these literals.
				std::string Message = "the runtime module offers no blueprint function ";
				Message.append(LibraryClass).append(".").append(FunctionName);
				Session.Error(Message);
				return;
			}
			FIntProperty* PortParameter = FindFProperty<FIntProperty>(Function, FName(TEXT("Port")));
			FBoolProperty* Result = CastField<FBoolProperty>(Function->GetReturnProperty());
			if (PortParameter == nullptr || Result == nullptr)
			{
				std::string Message = FunctionName;
				Message.append(" does not take an int32 Port and return a bool");
				Session.Error(Message);
				return;
			}
			// A blueprint's call: the parameters' memory laid out by the function's properties, a
			// static function called on its class's default object.
			std::vector<uint64> Parms((Function->ParmsSize + sizeof(uint64) - 1) / sizeof(uint64) + 1, 0);
			*PortParameter->ContainerPtrToValuePtr<int32>(Parms.data()) = Port;
			const int32 SourcesBefore = ContextPtr->GetLiveLink().GetSources().Num();
			Class->GetDefaultObject()->ProcessEvent(Function, Parms.data());
			const bool bCreated = Result->GetPropertyValue_InContainer(Parms.data());
			Session.PrintLine(ToStd(Class->GetName()) + "." + FunctionName + "(" + std::to_string(Port) + ") returned " + (bCreated ? "true" : "false"));
			if (bCreated)
			{
				const TArray<FGuid> Sources = ContextPtr->GetLiveLink().GetSources();
				if (Sources.Num() > SourcesBefore)
				{
					const FGuid& Added = Sources.Last();
					Session.PrintLine("Live Link: added source " + ToStd(ContextPtr->GetLiveLink().GetSourceType(Added)) + " on " +
						ToStd(ContextPtr->GetLiveLink().GetSourceMachineName(Added)));
				}
			}
							}});
	}
}
