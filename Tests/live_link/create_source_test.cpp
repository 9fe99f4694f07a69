// Live Link re-creating a Kelvimo source from a stored connection string: which strings give a
// source, with which port, and exactly what is logged. No input may crash it.

#include "ILiveLinkSource.h"
#include "kelvimo_source.h"
#include "live_link_test_helpers.h"
#include "LiveLinkSourceFactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
	// Compared as a whole line, so a change to the logged wording has to be made here too.
	const std::string DefaultAddressWarning = "use default address, failed to parse connection address";

	struct FCreateSourceCase
	{
		const char* Label;
		FString ConnectionString;
		// Empty when no source is to be made.
		std::optional<uint16> Port;
		// Whether a second warning must follow the "connect string:" line, which is expected in
		// every case.
		bool bDefaultAddressWarning;
	};

	// Builds the oversized inputs; 1 << 20 pieces of one character make 1,048,576 characters.
	FString Repeated(const TCHAR* Piece, int32 Count)
	{
		FString Result;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Result += Piece;
		}
		return Result;
	}

	// Passes the length explicitly because the list has no terminating zero to stop at.
	FString FromChars(std::initializer_list<TCHAR> Chars)
	{
		return FString(static_cast<int32>(Chars.size()), Chars.begin());
	}

	class CreateSource : public kelvimo_tests::FKelvimoFactoryTest
	{
	protected:
		// Megabyte-long lines would flood the test output; the capture still sees them.
		virtual void SetUp() override
		{
			// Switched off before the base set-up and on again after the base tear-down, so the
			// base class's own lines stay quiet too. Leaving it off would silence tests that run
			// later in the same program.
			standin::set_console_logging(false);
			kelvimo_tests::FKelvimoFactoryTest::SetUp();
		}

		virtual void TearDown() override
		{
			kelvimo_tests::FKelvimoFactoryTest::TearDown();
			standin::set_console_logging(true);
		}
	};
}

TEST_F(CreateSource, FollowsTheKeyThenTheEndpointThenTheDefaultPort)
{
	// The rows have three outcomes: no "Name=" gives no source and no second warning; an endpoint
	// that parses gives its port; a key without a usable endpoint gives 7690 and the warning. An
	// empty port parses as 0, so that row expects port 0 and no warning.
	const std::vector<FCreateSourceCase> Cases = {
		{"empty: no key", TEXT(""), std::nullopt, false},
		{"what the factory writes", TEXT("Name=\"kelvimo\""), 7690, true},
		{"a valid endpoint without the key", TEXT("127.0.0.1:7690"), std::nullopt, false},
		{"the key without its equals sign", TEXT("Name \"kelvimo\""), std::nullopt, false},
		{"another key only", TEXT("Port=9000"), std::nullopt, false},
		{"the key found anywhere in the text", TEXT("Source Name=\"kelvimo\""), 7690, true},
		{"key and an endpoint after it: the whole text is one endpoint", TEXT("Name=\"x\" 10.0.0.1:9000"), 9000, false},
		{"key value that is itself an endpoint", TEXT("Name=1.2.3.4:5000"), 5000, false},
		{"endpoint with an empty port gives port 0", TEXT("Name=\"kelvimo\" 1.2.3.4:"), 0, false},
		{"endpoint port above 65535", TEXT("Name=\"kelvimo\" 1.2.3.4:70000"), 7690, true},
		{"endpoint port negative", TEXT("Name=\"kelvimo\" 1.2.3.4:-5"), 7690, true},
		{"endpoint address part above 255", TEXT("Name=\"kelvimo\" 1.2.3.256:80"), 7690, true},
		{"three colon-separated parts", TEXT("Name=a:b:c"), 7690, true},
		{"IPv6 endpoint", TEXT("Name=[::1]:80"), 7690, true},
		{"host name endpoint", TEXT("Name=localhost:80"), 7690, true},
		{"address without port", TEXT("Name=1.2.3.4"), 7690, true},
		{"huge value", TEXT("Name=\"") + Repeated(TEXT("k"), 1 << 20) + TEXT("\""), 7690, true},
		{"huge port", TEXT("Name=1.2.3.4:") + Repeated(TEXT("9"), 100000), 7690, true},
		{"huge text without the key", Repeated(TEXT("x"), 1 << 20), std::nullopt, false},
		{"binary bytes around the key", FromChars({0x01, 0xFFFF, 0xD800, u'N', u'a', u'm', u'e', u'=', 0x7F, 0xDFFF, u':', 0x80, 0x1B}), 7690, true},
		{"binary bytes without the key", FromChars({0x01, 0x02, 0xFFFE, 0xD800, u':', u'.', 0x7F}), std::nullopt, false},
	};

	for (const FCreateSourceCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		// A marker instance shows whether SetInstance was called.
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Marker = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(1));
		// Port 1 is expected by no row, so the marker cannot be mistaken for a source made by the
		// factory.
		FKelvimoSource::SetInstance(Marker);
		// Comes after the marker is made and set, so that anything logged by those steps is not
		// counted against CreateSource.
		Log.Clear();

		TSharedPtr<ILiveLinkSource> Source = Factory->CreateSource(Case.ConnectionString);

		std::vector<std::string> ExpectedLines = {"connect string:" + standin::to_utf8(Case.ConnectionString)};
		if (Case.bDefaultAddressWarning)
		{
			ExpectedLines.push_back(DefaultAddressWarning);
		}
		// Comparing whole vectors checks the order and the number of lines as well as their text.
		EXPECT_EQ(Log.WarningsInLogTemp(), ExpectedLines);
		EXPECT_EQ(Log.OtherLines(), std::vector<std::string>());

		// Tests whether a port is expected at all, not whether it is zero: the row with port 0
		// goes on to the checks below.
		if (!Case.Port)
		{
			EXPECT_FALSE(Source.IsValid());
			// A string that gives no source must also leave the current instance in place.
			EXPECT_EQ(FKelvimoSource::get_instance(), Marker);
			continue;
		}
		// Ends the whole test on failure, skipping the remaining rows, because the lines below
		// dereference the pointer.
		ASSERT_TRUE(Source.IsValid());
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Instance = FKelvimoSource::get_instance();
		ASSERT_TRUE(Instance.IsValid());
		EXPECT_NE(Instance, Marker);
		// The cast brings both pointers to the same base type, so that they compare equal exactly
		// when they are the same object.
		EXPECT_EQ(static_cast<ILiveLinkSource*>(Instance.Get()), Source.Get());
		EXPECT_EQ(Instance->get_port(), *Case.Port);
		EXPECT_TRUE(kelvimo_tests::ShutDown(*Source));
	}
}

TEST_F(CreateSource, EveryCallMakesANewSource)
{
	TSharedPtr<ILiveLinkSource> First = Factory->CreateSource(TEXT("Name=\"kelvimo\""));
	// First is still held here, so the second source cannot be given the same address and the
	// comparison below is meaningful.
	TSharedPtr<ILiveLinkSource> Second = Factory->CreateSource(TEXT("Name=\"kelvimo\""));
	ASSERT_TRUE(First.IsValid());
	ASSERT_TRUE(Second.IsValid());
	EXPECT_NE(First.Get(), Second.Get());
	EXPECT_EQ(static_cast<ILiveLinkSource*>(FKelvimoSource::get_instance().Get()), Second.Get());
	// Two for each call: the connection string and the default address warning.
	EXPECT_EQ(Log.WarningsInLogTemp().size(), 4u);
}
