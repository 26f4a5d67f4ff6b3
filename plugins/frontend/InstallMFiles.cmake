# cmake -DLIST=<list> -DTO=<folder> -DRECORD=<file> -P InstallMFiles.cmake
# Lays out the front end's m-files under TO as LIST gives them, one line
# each: the file's place under TO, a tab, its source. The files that the
# last lay-out installed (RECORD, a copy of its list) and that LIST no
# longer holds are removed, so that an m-file taken out of the source
# leaves the installation; any other file there, such as the assembly
# m-files that a user saved in input/assembly, stays.
cmake_minimum_required(VERSION 3.16)

function(read_layout file places sources)
  set(found_places)
  set(found_sources)
  if(EXISTS ${file})
    file(STRINGS ${file} lines)
    foreach(line IN LISTS lines)
      string(REPLACE "\t" ";" fields "${line}")
      list(GET fields 0 place)
      list(GET fields 1 source)
      list(APPEND found_places ${place})
      list(APPEND found_sources ${source})
    endforeach()
  endif()
  set(${places} ${found_places} PARENT_SCOPE)
  set(${sources} ${found_sources} PARENT_SCOPE)
endfunction()

read_layout(${LIST} places sources)
read_layout(${RECORD} installed_places installed_sources)
foreach(place IN LISTS installed_places)
  if(NOT place IN_LIST places)
    file(REMOVE ${TO}/${place})
  endif()
endforeach()
# configure_file writes a file only when its text changes.
foreach(place IN LISTS places)
  list(FIND places ${place} index)
  list(GET sources ${index} source)
  configure_file(${source} ${TO}/${place} COPYONLY)
endforeach()
configure_file(${LIST} ${RECORD} COPYONLY)
