# Helpers shared by every folder's CMakeLists.txt.

# vorlith_library(<target> SOURCES <files...> [DEPS <targets...>])
# A static library whose headers are included as "<folder>/<Name>.h" from the root.
function(vorlith_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# vorlith_test(<target> SOURCES <files...> [DEPS <targets...>])
# One GoogleTest executable per library, registered with CTest under its folder's name.
function(vorlith_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
        VORLITH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VORLITH_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/../shared/fixtures")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# vorlith_bench(<target> SOURCES <files...> [DEPS <targets...>])
# A Google Benchmark program; CTest runs it once, briefly, as a smoke test
# (VORLITH_BENCH_SMOKE tells it to use tiny inputs).
function(vorlith_bench target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
    add_test(NAME ${target}_smoke COMMAND ${target} --benchmark_min_time=0.0001)
    set_tests_properties(${target}_smoke PROPERTIES ENVIRONMENT "VORLITH_BENCH_SMOKE=1" LABELS bench)
endfunction()
