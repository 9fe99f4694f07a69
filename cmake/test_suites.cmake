# The test suites' common build: GoogleTest executables registered with ctest, one per area.

find_package(GTest REQUIRED)
include(GoogleTest)
include(precompiled_headers)

# Which tests a build makes, by label, as ctest's -L and -LE choose which to run: a build that runs
# only some of the suites (the ThreadSanitizer one runs the live path's) then compiles only those.
# A suite left out keeps its target, outside `all` and with no tests registered, so the folders that
# add to it still configure.
set(KELVIMO_TEST_LABELS "" CACHE STRING "Build and register only the tests with one of these labels (all when empty)")
set(KELVIMO_SKIP_TEST_LABELS "" CACHE STRING "Build and register none of the tests with one of these labels")

# kelvimo_tests_wanted(<out-var> <label>...): whether tests with these labels belong to this build.
# A folder's KELVIMO_FOLDER_TEST_LABELS (Standin/Tests sets `standin`) count too, for this choice only:
# ctest sees a test's own label.
function(kelvimo_tests_wanted OUT)
	set(labels ${ARGN} ${KELVIMO_FOLDER_TEST_LABELS})
	set(wanted FALSE)
	if(NOT KELVIMO_TEST_LABELS)
		set(wanted TRUE)
	endif()
	foreach(label IN LISTS labels)
		if(label IN_LIST KELVIMO_TEST_LABELS)
			set(wanted TRUE)
		endif()
	endforeach()
	foreach(label IN LISTS labels)
		if(label IN_LIST KELVIMO_SKIP_TEST_LABELS)
			set(wanted FALSE)
		endif()
	endforeach()
	set(${OUT} ${wanted} PARENT_SCOPE)
endfunction()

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
	kelvimo_precompile_headers(${NAME} TESTS)
	kelvimo_tests_wanted(wanted ${ARG_LABEL})
	if(NOT wanted)
		set_target_properties(${NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
		return()
	endif()
	gtest_discover_tests(${NAME}
		DISCOVERY_MODE PRE_TEST
		PROPERTIES LABELS "${ARG_LABEL}")
endfunction()

# kelvimo_add_test(<name> LABEL <area> COMMAND <command>... [ENVIRONMENT <var=value>...])
# A test that is a command of its own rather than a GoogleTest case, labelled and chosen as the
# suites are.
function(kelvimo_add_test NAME)
	cmake_parse_arguments(ARG "" "LABEL" "COMMAND;ENVIRONMENT" ${ARGN})
	kelvimo_tests_wanted(wanted ${ARG_LABEL})
	if(NOT wanted)
		return()
	endif()
	add_test(NAME "${NAME}" COMMAND ${ARG_COMMAND})
	set_tests_properties("${NAME}" PROPERTIES LABELS "${ARG_LABEL}")
	if(ARG_ENVIRONMENT)
		set_tests_properties("${NAME}" PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
	endif()
endfunction()

# kelvimo_add_test_folders(<dir>): every folder of <dir> with a CMakeLists.txt is one suite's folder.
function(kelvimo_add_test_folders DIR)
	file(GLOB suites CONFIGURE_DEPENDS "${DIR}/*/CMakeLists.txt")
	foreach(suite IN LISTS suites)
		get_filename_component(suite_dir "${suite}" DIRECTORY)
		add_subdirectory("${suite_dir}")
	endforeach()
endfunction()
