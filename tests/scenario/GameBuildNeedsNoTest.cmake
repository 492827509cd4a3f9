# Fails when building the game target would compile or link anything of the tests.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands vayrelle
  OUTPUT_VARIABLE commands RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja could not list the game's build commands")
endif()
if(NOT commands MATCHES "src/main\\.cpp")
  message(FATAL_ERROR "the game's build commands do not compile src/main.cpp")
endif()
string(REGEX MATCHALL "[^\n]*(/tests/|gtest|gmock)[^\n]*" offending "${commands}")
if(offending)
  list(GET offending 0 first)
  message(FATAL_ERROR "building the game builds test code: ${first}")
endif()
