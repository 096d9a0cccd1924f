# Runs one golden script through rollumo-sim and compares what it printed
# with the script's .expected file. With -DUPDATE=ON it rewrites the file.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected_file ${dir}/${name}.expected)

# Run from the script's folder, so that error lines name it as NAME.sim
# wherever the tree is.
execute_process(COMMAND ${SIM} ${name}.sim WORKING_DIRECTORY ${dir}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(actual "${out}--- stderr\n${err}--- exit ${rc}\n")

if(UPDATE)
  file(WRITE ${expected_file} "${actual}")
  return()
endif()
if(NOT EXISTS ${expected_file})
  message(FATAL_ERROR "no ${expected_file}; what the script printed:\n${actual}")
endif()
file(READ ${expected_file} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${actual}")
  execute_process(COMMAND diff -u ${expected_file} ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
  message(FATAL_ERROR "${name}: output differs from ${expected_file}")
endif()
