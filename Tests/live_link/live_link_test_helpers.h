// Helpers shared by the Live Link tests: bounded waits, source shutdown, text conversion.

#pragma once

#include "CoreMinimal.h"
#include "ILiveLinkSource.h"
#include "LiveLinkSourceFactory.h"
#include "bounded_wait.h"
#include "standin/log_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvimo_tests
{
	// Asks the source to shut down the way Live Link does, again and again until it agrees; false
	// when it has not agreed within the bound.
	inline bool ShutDown(ILiveLinkSource& Source)
	{
		return WaitUntil([&] {
			return Source.RequestSourceShutdown();
		});
	}

	// The log as the tests read it, captured through the engine's output-device hook on GLog.
	class FLogLines
	{
	public:
		void Clear();

		// The Warning lines of LogTemp, in order.
		std::vector<std::string> WarningsInLogTemp() const;

		// Every other line, as the console prints it.
		std::vector<std::string> OtherLines() const;

	private:
		standin::FLogCapture Capture;
	};

	// Loads the plug-in's module file from the staged plug-in folder, as the editor does, once.
	void LoadPluginModuleFile();

	// The non-abstract subclasses of ULiveLinkSourceFactory the reflection system knows: what Live
	// Link lists in its add-source menu.
	TArray<UClass*> ListedSourceFactoryClasses();

	// The listed factory class whose objects call themselves DisplayName, or null.
	UClass* FindListedSourceFactoryClass(const FString& DisplayName);

	// A Kelvimo factory object made the way Live Link makes one, and the log, for each test.
	class FKelvimoFactoryTest : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite();
		virtual void SetUp() override;
		virtual void TearDown() override;

		UClass* FactoryClass = nullptr;
		ULiveLinkSourceFactory* Factory = nullptr;
		FLogLines Log;
	};
}
