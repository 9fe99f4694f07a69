// Test support for the stand-in engine.
//
// The engine offers no public way for a test to walk a widget tree, type into a field, click a
// button, read back a widget's arguments or see the order of engine calls. Those helpers live here
// (and in the per-module pieces this header gathers: what hosts use, in the *_inspection.h headers,
// and what only tests use, in the *_testing.h ones), never in the plug-in's sources.

#pragma once

#include "standin/log_testing.h"
#include "standin/call_trace.h"
#include "standin/object_testing.h"
#include "standin/widget_inspection.h"
#include "standin/framework_testing.h"
