# The runtime module's engine-free core, header-only in its Public/ folder: the joint table
# (kelvimo_joints.h) and the vector, quaternion and transform helpers (kelvimo_math.h). The decoding
# and pose cores, the headless editor and the tests include the same headers the module builds with.

include_guard(GLOBAL)

add_library(kelvimo_core INTERFACE)
target_include_directories(kelvimo_core INTERFACE "${PROJECT_SOURCE_DIR}/Source/kelvimo_runtime/Public")
