# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on its staging folder before it builds the package: strips every ELF file as
# dh_strip does, the compilers' .comment and .note sections included, and shared objects of
# their unneeded symbols only (a module's exported entry points stay).
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file ${files})
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(how)
  if(file MATCHES "\\.so(\\.[0-9]+)*$")
    set(how --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_VELMORA_STRIP}" --remove-section=.comment
                          --remove-section=.note ${how} "${file}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
