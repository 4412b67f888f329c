# Fails when a source file under SOURCE_DIR includes a path with a ".."
# in it ("../shell/shell.h", "workbook/../shell/shell.h"): such a path
# reaches out of the include folders that the layers give, past the build's
# check of what each layer may see.
#   cmake -DSOURCE_DIR=<dir> -P norelativeinclude.cmake
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\./")
  foreach(line IN LISTS includes)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes by a relative path, past the layers:${found}")
endif()
