// The module's types are header-only; this unit gives its library an object file and proves the
// header stands on its own.

#include "BoneIndices.h"
