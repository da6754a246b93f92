# The unit suite as ctest entries. By default the test program runs as TARVEX_TEST_SHARDS
# processes, each running its share of the tests (GoogleTest's own sharding: test i of the
# program runs in shard i mod N), instead of one process per test: starting a process per
# test costs more than most tests take, above all under the sanitizers. GoogleTest prints
# each test's name and result, and a failing shard's output (ctest --output-on-failure)
# names every failed test. TARVEX_TEST_SHARDS=0 makes one ctest entry per test again, each
# named after its test (gtest_discover_tests).
set(TARVEX_TEST_SHARDS 16 CACHE STRING "processes the unit suite runs in; 0: one process per test")

# tarvex_unit_suite(TARGET [LONG TEST...]): adds TARGET's tests with label unit. Each LONG test
# (a whole-process soak that takes many times longer than a shard) runs as a ctest entry of
# its own that ctest starts first (COST), so it does not end the suite alone; the shards
# leave them out.
function(tarvex_unit_suite target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LONG")
  if(TARVEX_TEST_SHARDS EQUAL 0)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
    return()
  endif()
  foreach(name IN LISTS arg_LONG)
    add_test(NAME ${target}_${name} COMMAND ${target} --gtest_filter=${name})
    # Passes only if that one test ran and passed: a renamed test fails here, not silently.
    set_tests_properties(${target}_${name} PROPERTIES LABELS unit COST 1000
                         PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
  endforeach()
  list(JOIN arg_LONG ":" long_tests)
  math(EXPR last_shard "${TARVEX_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    add_test(NAME ${target}_shard_${shard} COMMAND ${target})
    set_tests_properties(${target}_shard_${shard} PROPERTIES LABELS unit COST 10
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${TARVEX_TEST_SHARDS};GTEST_SHARD_INDEX=${shard};GTEST_FILTER=-${long_tests}")
  endforeach()
endfunction()
