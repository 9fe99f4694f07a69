#include "editor/log_capture.h"

#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"
#include "standin/log_inspection.h"

namespace HeadlessEditor
{
	namespace
	{
		// Enough for any session; the oldest lines go first.
		constexpr std::size_t MaxKeptLines = 10000;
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

	void FLogCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		// The engine's layout: "Category: Verbosity: text", with no verbosity word at Log.
		std::string Line = standin::format_log_line(Category, Verbosity, V);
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
