# Run after a test executable is linked (tests/CMakeLists.txt): lists its GoogleTest suites and
# writes ARQUIVO, which gives ctest one test a suite, run as `EXECUTAVEL --gtest_filter=Suite.*`
# and labelled ROTULOS (labels joined by "_"). A process a suite, not a test: each process starts
# Qt and its fonts, which cost as much as the tests themselves when every test had its own.
#   cmake -D EXECUTAVEL=... -D ARQUIVO=... -D ROTULOS=rapido -P SuitesDoGtest.cmake
execute_process(COMMAND "${EXECUTAVEL}" --gtest_list_tests
  OUTPUT_VARIABLE lista ERROR_VARIABLE erros RESULT_VARIABLE resultado TIMEOUT 60)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "${EXECUTAVEL} --gtest_list_tests falhou (${resultado}):\n${erros}")
endif()
string(REPLACE "_" ";" rotulos "${ROTULOS}")
get_filename_component(nomeDoExecutavel "${EXECUTAVEL}" NAME)
string(REPLACE "\n" ";" linhas "${lista}")
set(conteudo "")
foreach(linha IN LISTS linhas)
  # A suite's line is its name and a dot at the margin; its tests' lines are indented.
  if(linha MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    # ctest knows a test by name alone: a suite named in two executables would run as one.
    string(APPEND conteudo
      "if(DEFINED \"suite_${suite}\")\n"
      "  message(FATAL_ERROR \"A suíte ${suite} está em ${nomeDoExecutavel} e em \${suite_${suite}}: dê a uma delas outro nome.\")\n"
      "endif()\n"
      "set(\"suite_${suite}\" ${nomeDoExecutavel})\n"
      "add_test([=[${suite}]=] \"${EXECUTAVEL}\" [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES LABELS \"${rotulos}\")\n")
  endif()
endforeach()
file(WRITE "${ARQUIVO}" "${conteudo}")
