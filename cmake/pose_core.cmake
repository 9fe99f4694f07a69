# The engine-free pose math of the runtime module's pose node, built on its own so tests and the
# benchmark can link it: the module itself hides its symbols. The same file is also compiled into the
# module by its Private/ glob.

include_guard(GLOBAL)
include(kelvimo_core)

set(kelvimo_pose_core_dir "${PROJECT_SOURCE_DIR}/Source/kelvimo_runtime/Private")
add_library(kelvimo_pose_core STATIC
	"${kelvimo_pose_core_dir}/pose_solver.cpp"
	"${kelvimo_pose_core_dir}/pose_solver.h")
target_include_directories(kelvimo_pose_core PUBLIC "${kelvimo_pose_core_dir}")
target_link_libraries(kelvimo_pose_core PUBLIC kelvimo_core)
# As strict as the module build, and proof that the core needs neither exceptions nor RTTI.
target_compile_options(kelvimo_pose_core PRIVATE ${KELVIMO_WARNINGS} -Wshadow -Wundef -fno-rtti -fno-exceptions)
