# The protections Debian builds its packages with (dpkg-buildflags with
# hardening=+all), for every build made straight from the tree: a stack
# protector, checked libc calls, read-only relocations bound at start and
# position-independent programs. The package build turns this off and
# takes the same flags, and whatever else the packager asks for, from
# dpkg-buildflags instead. The sanitizers and the fuzz targets bring
# their own instrumentation, which fortified libc calls would bypass.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(ROLLUMO_SANITIZE OR ROLLUMO_FUZZ)
  set(hardening_default OFF)
else()
  set(hardening_default ON)
endif()
option(ROLLUMO_HARDENING "Build with the stack protector, _FORTIFY_SOURCE, full RELRO and PIE" ${hardening_default})

if(ROLLUMO_HARDENING)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  check_pie_supported(LANGUAGES CXX)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # _FORTIFY_SOURCE checks nothing without the optimiser, and says so.
  # Undefined first, so that a compiler which sets its own level gets no
  # redefinition warning.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "ROLLUMO_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# No build path in what is built: the sources are named as the tree has
# them, wherever it was checked out, so two builds of one tree agree.
string(MAKE_C_IDENTIFIER "ROLLUMO_HAS_FILE_PREFIX_MAP" result)
check_cxx_compiler_flag(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. ${result})
if(${result})
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
