// FIPv4Endpoint::Parse decides which connection strings give a source its own port, so its rules
// are pinned here case by case.

#include "Interfaces/IPv4/IPv4Endpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// One input text with its expected outcome. Address and Port count only when bAccepted is
	// true; refused rows hold nullptr and 0 there.
	struct FParseCase
	{
		const char* Label;
		const TCHAR* Text;
		bool bAccepted;
		// Compared with the printed address, so it is written in full numeric form: the input
		// 1.2.3.x is expected back as 1.2.3.0.
		const TCHAR* Address;
		uint16 Port;
	};
}

TEST(IPv4EndpointParse, FollowsTheEngineRulesAndRefusesOutOfRangeNumbers)
{
	const std::vector<FParseCase> Cases = {
		{"plain endpoint", TEXT("127.0.0.1:7690"), true, TEXT("127.0.0.1"), 7690},
		{"all zero", TEXT("0.0.0.0:0"), true, TEXT("0.0.0.0"), 0},
		{"largest values", TEXT("255.255.255.255:65535"), true, TEXT("255.255.255.255"), 65535},
		{"empty port reads as 0", TEXT("1.2.3.4:"), true, TEXT("1.2.3.4"), 0},
		{"non-numeric port reads as 0", TEXT("1.2.3.4:abc"), true, TEXT("1.2.3.4"), 0},
		{"port digits stop at the first other character", TEXT("1.2.3.4:80abc"), true, TEXT("1.2.3.4"), 80},
		{"non-numeric address part reads as 0", TEXT("1.2.3.x:80"), true, TEXT("1.2.3.0"), 80},
		{"empty address parts read as 0", TEXT("...:1"), true, TEXT("0.0.0.0"), 1},
		{"leading blanks are skipped", TEXT(" 1.2.3.4: 80"), true, TEXT("1.2.3.4"), 80},
		{"text before the first address part reads as 0", TEXT("Name=\"x\" 10.0.0.1:9000"), true, TEXT("0.0.0.1"), 9000},
		{"no port", TEXT("1.2.3.4"), false, nullptr, 0},
		{"empty", TEXT(""), false, nullptr, 0},
		{"colon only", TEXT(":"), false, nullptr, 0},
		{"host name", TEXT("localhost:80"), false, nullptr, 0},
		{"IPv6", TEXT("[::1]:80"), false, nullptr, 0},
		{"three parts", TEXT("a:b:c"), false, nullptr, 0},
		{"two colons", TEXT("1.2.3.4:80:90"), false, nullptr, 0},
		{"three address parts", TEXT("1.2.3:80"), false, nullptr, 0},
		{"five address parts", TEXT("1.2.3.4.5:80"), false, nullptr, 0},
		{"port above 65535", TEXT("1.2.3.4:65536"), false, nullptr, 0},
		{"negative port", TEXT("1.2.3.4:-1"), false, nullptr, 0},
		{"port too long for any integer", TEXT("1.2.3.4:99999999999999999999999"), false, nullptr, 0},
		{"address part above 255", TEXT("1.2.3.256:80"), false, nullptr, 0},
		{"negative address part", TEXT("1.2.3.-1:80"), false, nullptr, 0},
		{"the connection string the factory writes", TEXT("Name=\"kelvimo\""), false, nullptr, 0},
	};

	for (const FParseCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		// Made anew for each row, so a value parsed for an earlier row cannot satisfy the checks
		// of a later one.
		FIPv4Endpoint Endpoint;
		const bool bAccepted = FIPv4Endpoint::Parse(FString(Case.Text), Endpoint);
		// A wrong verdict ends the whole test, leaving later rows unchecked, and keeps the
		// comparisons below off an endpoint that Parse refused.
		ASSERT_EQ(bAccepted, Case.bAccepted);
		if (Case.bAccepted)
		{
			EXPECT_EQ(standin::to_utf8(Endpoint.Address.ToString()), standin::to_utf8(FString(Case.Address)));
			EXPECT_EQ(Endpoint.Port, Case.Port);
		}
	}
}

TEST(IPv4EndpointParse, AnyIsAllZeroAndPrintsBack)
{
	EXPECT_EQ(FIPv4Address::Any, FIPv4Address(0, 0, 0, 0));
	EXPECT_EQ(standin::to_utf8(FIPv4Endpoint(FIPv4Address(10, 0, 0, 1), 9000).ToString()), "10.0.0.1:9000");
}
