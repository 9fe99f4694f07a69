// Precompiled for the test suites: GoogleTest and what the stand-in's modules precompile.

#pragma once

#include "engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
