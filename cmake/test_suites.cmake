# The test suites' common build: GoogleTest executables registered with ctest, one per area.

find_package(GTest REQUIRED)
include(GoogleTest)

# kelvimo_add_test_suite(<name> LABEL <area> SOURCES ... [LINK ...])
# One executable per behaviour area; each test case is registered with ctest under the area's label.
function(kelvimo_add_test_suite NAME)
	cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINK" ${ARGN})
	add_executable(${NAME} ${ARG_SOURCES})
	target_compile_options(${NAME} PRIVATE ${KELVIMO_WARNINGS})
	target_link_libraries(${NAME} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LINK})
	target_compile_definitions(${NAME} PRIVATE
		KELVIMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
		KELVIMO_BINARY_DIR="${CMAKE_BINARY_DIR}"
		KELVIMO_PLUGINS_DIR="${KELVIMO_PLUGINS_DIR}"
		KELVIMO_PLUGIN_DIR="${KELVIMO_PLUGIN_STAGE}")
	gtest_discover_tests(${NAME}
		DISCOVERY_MODE PRE_TEST
		PROPERTIES LABELS "${ARG_LABEL}")
endfunction()

# kelvimo_add_test_folders(<dir>): every folder of <dir> with a CMakeLists.txt is one suite's folder.
function(kelvimo_add_test_folders DIR)
	file(GLOB suites CONFIGURE_DEPENDS "${DIR}/*/CMakeLists.txt")
	foreach(suite IN LISTS suites)
		get_filename_component(suite_dir "${suite}" DIRECTORY)
		add_subdirectory("${suite_dir}")
	endforeach()
endfunction()
