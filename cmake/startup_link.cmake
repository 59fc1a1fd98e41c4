# How the terminal program is linked so that it reaches its title screen quickly. Every
# shared library costs each start an open, its mappings, page faults and the symbol lookups
# of `-z now`. zlib (of which the program uses only crc32, for the journal) and the maths
# library (round and the rounding mode) are linked in from Debian's own archives (zlib1g-dev,
# libc6-dev); the dynamic loader then maps terminfo, libgcc's unwinder and the C library. The
# modules, the tests and the sanitizer builds keep the shared libraries. Unused sections are
# dropped and the relative relocations packed (DT_RELR), so the loader reads fewer pages; the
# hardening (PIE, RELRO, BIND_NOW, fortified calls) stays.
#
# A layer names a library through qs_program_archive(): the shared library for whatever links
# the layer, the archive for a target whose QS_STATIC_DEPS property is on (the program).

find_library(QS_ZLIB_ARCHIVE NAMES libz.a)
find_library(QS_LIBM_ARCHIVE NAMES libm.a)

set(QS_PROGRAM_ARCHIVES "$<BOOL:$<TARGET_PROPERTY:QS_STATIC_DEPS>>")

# Links `layer` to `shared` (a target), or to `archive` for the program when it was found.
function(qs_program_archive layer shared archive)
  if(archive)
    target_link_libraries(${layer} PUBLIC "$<IF:${QS_PROGRAM_ARCHIVES},${archive},${shared}>")
    # The archive brings no usage requirements: the headers and definitions stay the shared
    # target's.
    target_include_directories(${layer}
                               PUBLIC $<TARGET_PROPERTY:${shared},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(${layer} PUBLIC $<TARGET_PROPERTY:${shared},INTERFACE_COMPILE_OPTIONS>)
  else()
    target_link_libraries(${layer} PUBLIC ${shared})
  endif()
endfunction()

# Sections the program never reaches can be dropped only when each function has its own.
if(NOT QS_SANITIZE AND NOT QS_FUZZ)
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

# Called on the program once it is defined.
function(qs_program_link target)
  if(QS_SANITIZE OR QS_FUZZ)
    return()
  endif()
  set_target_properties(${target} PROPERTIES QS_STATIC_DEPS ON)
  # The C++ library linked in: a quarter of the relocations go with it. libgcc's unwinder
  # stays shared: the PDF module (on the shared C++ library) throws its failures into the
  # program, and an exception can cross only within one unwinder.
  target_link_options(${target} PRIVATE -static-libstdc++ -Wl,--gc-sections -Wl,-O1
                      -Wl,-z,pack-relative-relocs -Wl,--as-needed)
endfunction()

# On the lowest layer, so that they come last on the program's link line: the C++ library,
# then the maths library it needs. g++ puts its own -lstdc++ -lm after them, where
# --as-needed drops the shared maths library that nothing needs any more.
function(qs_program_math layer)
  if(QS_LIBM_ARCHIVE AND NOT QS_SANITIZE AND NOT QS_FUZZ)
    target_link_libraries(${layer} PUBLIC "$<${QS_PROGRAM_ARCHIVES}:-l:libstdc++.a>"
                                          "$<${QS_PROGRAM_ARCHIVES}:${QS_LIBM_ARCHIVE}>")
  endif()
endfunction()
