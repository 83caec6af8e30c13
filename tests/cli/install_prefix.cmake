# Installs the pieces the command-line tests run into PREFIX, laid out as a full install.
foreach(dir dbcodec tools/vantor-cli tools/stbsim packaging)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD}/${dir} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install of ${dir} failed")
  endif()
endforeach()
