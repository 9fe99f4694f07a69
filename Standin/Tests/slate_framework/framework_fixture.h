// A clean framework for every test: no application, styles, commands, tabs or menus left over.

#pragma once

#include "test_support.h"

#include <gtest/gtest.h>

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
};
