// log verbosity / log show: the output log's filter and its last lines.

#include "CoreGlobals.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"
#include "commands/commands.h"
#include "editor/editor_context.h"
#include "editor/log_capture.h"
#include "editor/text_conversion.h"
#include "session/command_options.h"
#include "session/session.h"
#include "standin/log_inspection.h"

#include <limits>

namespace HeadlessEditor
{
	namespace
	{
		// Changes how much a log category lets through and prints the tail of the captured output
		// log. Both handlers are bound in RegisterLogCommands, and SetLogVerbosity reads its two
		// arguments unchecked, relying on the counts registered there. Bad input is reported
		// through Session.Error before anything is changed or printed.
		std::string KnownCategories()
		{
			std::string Names;
			for (const FString& Name : standin::log_category_names())
			{
				Names += (Names.empty() ? "" : ", ") + ToStd(Name);
			}
			return Names;
		}

		void SetLogVerbosity(FSession& Session, const std::vector<std::string>& Arguments)
		{
			FLogCategoryBase* Category = standin::find_log_category(ToFString(Arguments[0]));
			if (Category == nullptr)
			{
				Session.Error("no log category \"" + Arguments[0] + "\" (known: " + KnownCategories() + ")");
				return;
			}
			const ELogVerbosity::Type Verbosity = ParseLogVerbosityFromString(*ToFString(Arguments[1]));
			// NoLogging counts as a failed parse unless the word typed was exactly "NoLogging".
			// This comparison is case-sensitive, although the parser's own may not be.
			if (Verbosity == ELogVerbosity::NoLogging && Arguments[1] != "NoLogging")
			{
				Session.Error("no verbosity \"" + Arguments[1] + "\" (NoLogging, Fatal, Error, Warning, Display, Log, Verbose, VeryVerbose)");
				return;
			}
			Category->SetVerbosity(Verbosity);
			// Reads the verbosity back from the category because SetVerbosity caps it at the
			// category's compile-time limit, so the result can be lower than what was asked.
			Session.PrintLine(Arguments[0] + " now lets through up to " + ToStd(ToString(Category->GetVerbosity())));
		}

		void ShowLog(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			int Count = 0;
			// Without an argument Count stays 0, which asks for the whole log, so "log show 0"
			// does the same. The lower bound of 0 also keeps the cast to size_t from wrapping.
			if (!Arguments.empty() && !ReadWholeNumber(Arguments[0], 0, std::numeric_limits<int>::max(), Count))
			{
				Session.Error("a count is a number of lines, not \"" + Arguments[0] + "\"");
				return;
			}
			const auto Lines = Context.GetLog().GetLines(static_cast<std::size_t>(Count));
			Session.PrintLine("Output log (" + std::to_string(Lines.size()) + (Lines.size() == 1 ? " line):" : " lines):"));
			for (const std::string& Line : Lines)
			{
				Session.PrintLine("  " + Line);
			}
		}
	}

	void RegisterLogCommands(FSession& Session, FEditorContext& Context)
	{
		Session.AddCommand({"log verbosity", "<category> <verbosity>", "let a log category through up to a verbosity (Warning, Display, Log, ...)", 2, 2, SetLogVerbosity});
		Session.AddCommand({"log show", "[<count>]", "show the output log's last lines (all of them without a count)", 0, 1, WithContext(Context, ShowLog)});
	}
}
