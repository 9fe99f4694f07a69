#include "editor/log_capture.h"

#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"
#include "editor/text_conversion.h"

namespace HeadlessEditor
{
	namespace
	{
		// Enough for any session; the oldest lines go first.
		constexpr std::size_t MaxKeptLines = 10000;

		const char* VerbosityName(ELogVerbosity::Type Verbosity)
		{
			switch (Verbosity & ELogVerbosity::VerbosityMask)
			{
			case ELogVerbosity::Fatal:
				return "Fatal";
			case ELogVerbosity::Error:
				return "Error";
			case ELogVerbosity::Warning:
				return "Warning";
			case ELogVerbosity::Display:
				return "Display";
			case ELogVerbosity::Verbose:
				return "Verbose";
			case ELogVerbosity::VeryVerbose:
				return "VeryVerbose";
			default:
				return nullptr;
			}
		}
	}

	FLogCapture::FLogCapture()
	{
		GLog->AddOutputDevice(this);
	}

	FLogCapture::~FLogCapture()
	{
		GLog->RemoveOutputDevice(this);
	}

	void FLogCapture::SetPrinter(std::function<void(const std::string&)> InPrinter)
	{
		Printer = std::move(InPrinter);
	}

	std::deque<std::string> FLogCapture::GetLines(std::size_t Count) const
	{
		if (Count == 0 || Count >= Lines.size())
		{
			return Lines;
		}
		return std::deque<std::string>(Lines.end() - static_cast<std::ptrdiff_t>(Count), Lines.end());
	}

	std::string FLogCapture::FormatLine(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		// The editor's own layout: "Category: Verbosity: text", with no verbosity word at Log.
		std::string Line = ToStd(Category) + ": ";
		if (const char* Name = VerbosityName(Verbosity))
		{
			Line += std::string(Name) + ": ";
		}
		return Line + ToStd(Text);
	}

	void FLogCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		std::string Line = FormatLine(V, Verbosity, Category);
		if (Printer)
		{
			Printer(Line);
		}
		Lines.push_back(std::move(Line));
		if (Lines.size() > MaxKeptLines)
		{
			Lines.pop_front();
		}
	}
}
