// The editor's output log as the session shows it: every line written to GLog is printed at once
// ("LogTemp: Warning: ...") and kept for `log show`.

#pragma once

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

#include <deque>
#include <functional>
#include <string>

namespace HeadlessEditor
{
	class FLogCapture : public FOutputDevice
	{
	public:
		FLogCapture();
		virtual ~FLogCapture();

		// Where the lines go as they are written (the session's output); none while starting up.
		void SetPrinter(std::function<void(const std::string&)> InPrinter);

		// The last Count lines (all of them when Count is 0), oldest first.
		std::deque<std::string> GetLines(std::size_t Count) const;

		using FOutputDevice::Serialize;
		virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;

	private:
		std::function<void(const std::string&)> Printer;
		std::deque<std::string> Lines;
	};
}
