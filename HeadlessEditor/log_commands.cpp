// log verbosity / log show: the output log's filter and its last lines.

#include "CoreGlobals.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"
#include "commands.h"
#include "editor_context.h"
#include "log_capture.h"
#include "session.h"
#include "standin/log_inspection.h"
#include "text_conversion.h"

namespace HeadlessEditor
{
	namespace
	{
		// Joins the names with ", " in the order they are returned, for the unknown-category
		// error; with no categories the result is empty.
		std::string KnownCategories()
		{
			std::string Names;
			for (const FString& Name : standin::log_category_names())
			{
				Names += (Names.empty() ? "" : ", ") + ToStd(Name);
			}
			return Names;
		}
	}

	void RegisterLogCommands(FSession& Session, FEditorContext& Context)
	{
		// The "log show" handler keeps this pointer after registration returns, so Context must
		// outlive every later run of that command.
		FEditorContext* ContextPtr = &Context;

		// The handler indexes both arguments without a size check and relies on the 2, 2 bounds
		// here.
		Session.AddCommand({"log verbosity", "<category> <verbosity>", "let a log category through up to a verbosity (Warning, Display, Log, ...)", 2, 2,
			[](FSession& Session, const std::vector<std::string>& Arguments) {
			FLogCategoryBase* Category = standin::find_log_category(ToFString(Arguments[0]));
			if (Category == nullptr)
			{
				Session.Error("no log category \"" + Arguments[0] + "\" (known: " + KnownCategories() + ")");
				return;
			}
			const ELogVerbosity::Type Verbosity = ParseLogVerbosityFromString(*ToFString(Arguments[1]));
			// NoLogging counts as a failed parse unless the argument is spelled exactly so;
			// "nologging" never gets past here as NoLogging.
			if (Verbosity == ELogVerbosity::NoLogging && Arguments[1] != "NoLogging")
			{
				Session.Error("no verbosity \"" + Arguments[1] + "\" (NoLogging, Fatal, Error, Warning, Display, Log, Verbose, VeryVerbose)");
				return;
			}
			Category->SetVerbosity(Verbosity);
			// Read back from the category, so the message gives the level it now holds, not the
			// word typed.
			Session.PrintLine(Arguments[0] + " now lets through up to " + ToStd(ToString(Category->GetVerbosity())));
							}});

		Session.AddCommand({"log show", "[<count>]", "show the output log's last lines (all of them without a count)", 0, 1,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments) {
			// Zero stands for no count, so "log show 0" prints the same as "log show".
			std::size_t Count = 0;
			if (!Arguments.empty())
			{
				// Digits only: std::stoul alone would take "12x" as 12 and wrap "-5" to a huge
				// count.
				if (Arguments[0].empty() || Arguments[0].find_first_not_of("0123456789") != std::string::npos)
				{
					Session.Error("a count is a number of lines, not \"" + Arguments[0] + "\"");
					return;
				}
				Count = std::stoul(Arguments[0]);
			}
			const auto Lines = ContextPtr->GetLog().GetLines(Count);
			Session.PrintLine("Output log (" + std::to_string(Lines.size()) + (Lines.size() == 1 ? " line):" : " lines):"));
			for (const std::string& Line : Lines)
			{
				Session.PrintLine("  " + Line);
			}
							}});
	}
}
