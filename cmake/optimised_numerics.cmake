# The numerical kernels (the filter responses, the equalizer fitter's least squares in Eigen) run
# a hundred times slower unoptimised, and the tests and the sanitizer build run them thousands of
# times: they are optimised in debug builds too. Their objects are compiled without the
# precompiled header, which was made for the other optimisation level.
function(orlivo_optimise_in_debug target)
  if(MSVC)
    return()
  endif()
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O2>)
  set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
endfunction()
