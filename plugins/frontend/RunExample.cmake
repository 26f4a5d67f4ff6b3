# cmake -DOCTAVE=<octave-cli> -DSOURCE=<checkout> -P RunExample.cmake
# Runs examples/geomod_dipole.m from the checkout as a user does and checks
# the input impedance it prints against a half-wave dipole's: the
# induced-EMF value 73.1 + j42.5 ohm (sinusoidal current, vanishing
# radius). A wire 5000 radii long carries a current a little off the
# sinusoid and takes some 10 % more (80 + j46 ohm once its segments are
# refined); a fault of the chain (a source off the middle, another
# frequency, lengths in other units) moves it far out of the window.
execute_process(COMMAND ${OCTAVE} examples/geomod_dipole.m
                WORKING_DIRECTORY ${SOURCE}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example ended with ${status}")
endif()
if(NOT output MATCHES "Input impedance: ([0-9.]+)([+-][0-9.]+)i ohm")
  message(FATAL_ERROR "the example printed no input impedance")
endif()
set(resistance ${CMAKE_MATCH_1})
set(reactance ${CMAKE_MATCH_2})
if(resistance LESS 70 OR resistance GREATER 84 OR reactance LESS 39 OR reactance GREATER 49)
  message(FATAL_ERROR "${resistance} ${reactance}j ohm lies outside 70..84 + j39..49 ohm")
endif()
