// The library's code: only its generated reflection glue.

#include "unload_fixture.h"
