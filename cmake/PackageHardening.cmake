# SPDX-License-Identifier: GPL-3.0-or-later
# VELMORA_HARDENING builds with the flags Debian builds its packages with, every hardening
# feature on (dpkg-buildflags with hardening=+all: fortified functions, stack protector and
# clash protection, control-flow protection, read-only relocations bound at start). The package
# build (scripts/package.sh) turns it on; the test and benchmark builds keep their own flags,
# and the sanitizers' builds cannot have it: _FORTIFY_SOURCE's checked functions bypass
# AddressSanitizer's interceptors.
option(VELMORA_HARDENING "Build with Debian's hardening flags, as the package is" OFF)
if(VELMORA_HARDENING)
  if(VELMORA_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    message(FATAL_ERROR "VELMORA_HARDENING cannot go with a sanitizer build")
  endif()
  find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Asked from the source folder, so that -ffile-prefix-map maps it to "." in the objects.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
