// Anchors the test-support module's library; its helpers are declared in test_support.h.

#include "test_support.h"
