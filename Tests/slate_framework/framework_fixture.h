// A clean framework for every test: no application, styles, commands, tabs or menus left over.

#pragma once

#include "test_support.h"
#include "standin/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FrameworkTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		standin::reset_framework();
		standin::clear_engine_calls();
	}

	void TearDown() override
	{
		standin::reset_framework();
	}

	// The engine calls recorded since SetUp (or the last clear), as "Operation(Argument)" lines.
	static std::vector<std::string> EngineCallLines()
	{
		std::vector<std::string> Lines;
		for (const FString& Line : standin::engine_calls())
		{
			Lines.push_back(standin::to_utf8(Line));
		}
		return Lines;
	}
};
