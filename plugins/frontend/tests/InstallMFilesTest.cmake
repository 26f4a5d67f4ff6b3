# cmake -DSCRATCH=<folder> -DSCRIPT=<InstallMFiles.cmake> -P InstallMFilesTest.cmake
# Two builds' lay-outs in a scratch folder: the second source list no
# longer holds one m-file and changes another; the file taken out leaves
# the tree, the changed one is copied again, and an assembly m-file that a
# user saved in input/assembly and a file the list never held stay.
file(REMOVE_RECURSE ${SCRATCH})
set(source ${SCRATCH}/source)
set(tree ${SCRATCH}/matlab)
set(record ${SCRATCH}/installed.txt)
file(WRITE ${source}/orvseg.m "old editor\n")
file(WRITE ${source}/gone.m "taken out of the source\n")
file(WRITE ${source}/orvofile.m "deck assembly\n")

function(lay_out)
  set(list ${SCRATCH}/list.txt)
  set(lines "")
  foreach(entry ${ARGN})
    string(REPLACE "=" "\t" line ${entry})
    string(APPEND lines "${line}\n")
  endforeach()
  file(WRITE ${list} "${lines}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${list} -DTO=${tree} -DRECORD=${record}
                          -P ${SCRIPT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the lay-out ended with ${status}")
  endif()
endfunction()

function(expect file text)
  if(NOT EXISTS ${tree}/${file})
    message(FATAL_ERROR "${file} is missing")
  endif()
  file(READ ${tree}/${file} found)
  if(NOT found STREQUAL text)
    message(FATAL_ERROR "${file} holds '${found}', not '${text}'")
  endif()
endfunction()

lay_out(orvseg.m=${source}/orvseg.m gone.m=${source}/gone.m
        input/assembly/orvofile.m=${source}/orvofile.m)
expect(gone.m "taken out of the source\n")
file(WRITE ${tree}/input/assembly/myasm.m "the user's assembly\n")
file(WRITE ${tree}/notes.txt "the user's notes\n")
file(WRITE ${source}/orvseg.m "new editor\n")

lay_out(orvseg.m=${source}/orvseg.m input/assembly/orvofile.m=${source}/orvofile.m)
if(EXISTS ${tree}/gone.m)
  message(FATAL_ERROR "gone.m, taken out of the source, stayed in the tree")
endif()
expect(orvseg.m "new editor\n")
expect(input/assembly/orvofile.m "deck assembly\n")
expect(input/assembly/myasm.m "the user's assembly\n")
expect(notes.txt "the user's notes\n")
