# Warnings for the project's own code only; third-party targets are compiled without them.
function(vexo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
