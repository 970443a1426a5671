# Builds the restore fuzzer with clang and runs it briefly over the seed corpus
# for twenty seconds (ctest: fuzz_restore_short). Arguments: SOURCE, BUILD, CLANGXX.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -DCMAKE_BUILD_TYPE=RelWithDebInfo
          -DCMAKE_CXX_COMPILER=${CLANGXX} -DANTMEADOW_FUZZ=ON -DANTMEADOW_SANITIZE=ON
          -DANTMEADOW_TESTS=OFF
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "configuring the fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target fuzz_restore -j 8
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "building the fuzzer failed")
endif()
# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
file(REMOVE_RECURSE ${BUILD}/corpus_work)
file(MAKE_DIRECTORY ${BUILD}/corpus_work)
execute_process(
  COMMAND ${BUILD}/fuzz/fuzz_restore -max_total_time=20 -timeout=30 -max_len=4096
          ${BUILD}/corpus_work ${SOURCE}/fuzz/corpus
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the restore fuzzer found a fault (exit ${rc})")
endif()
