# cmake -DSIM=PATH/TO/rollumo-sim -DDIR=FOLDER -DWORDS=easy;medium;... -P demo_routes.cmake
# Writes FOLDER/WORD.sim for each difficulty: exactly what
# rollumo-sim --solve WORD --no-timing prints, or an empty file where no
# route wins. Each file is replaced whole. Anything else the solver says
# (a fault, a sanitizer's report) stops the build.
file(MAKE_DIRECTORY ${DIR})
foreach(word ${WORDS})
  set(route ${DIR}/${word}.sim)
  execute_process(COMMAND ${SIM} --solve ${word} --no-timing
    OUTPUT_FILE ${route}.new ERROR_VARIABLE why RESULT_VARIABLE code)
  if(code EQUAL 1 AND why MATCHES "^rollumo-sim: no winning route at ${word}: [^\n]*\n$")
    message(STATUS "No demo at ${word}: ${why}")
    file(WRITE ${route}.new "")
  elseif(NOT code EQUAL 0 OR NOT why STREQUAL "")
    message(FATAL_ERROR "rollumo-sim --solve ${word}: exit ${code}: ${why}")
  endif()
  file(RENAME ${route}.new ${route})
endforeach()
