# Instrumented builds, each in a build folder of its own (see the README's
# developer section):
#   TOBRIK_SANITIZE=address  AddressSanitizer, LeakSanitizer and the undefined-
#                            behaviour checks, float-to-integer overflow included
#                            (gcc's "undefined" leaves it out)
#   TOBRIK_SANITIZE=thread   ThreadSanitizer
#   TOBRIK_FUZZ=ON           the address build with libFuzzer's coverage, and the
#                            targets in fuzz/ (clang only)
# Every program of such a build runs with the options below unless the
# environment sets its own.
set(TOBRIK_SANITIZE "" CACHE STRING "Sanitizer build: address, thread or empty")
set_property(CACHE TOBRIK_SANITIZE PROPERTY STRINGS "" address thread)

set(TOBRIK_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)

if(TOBRIK_FUZZ AND NOT TOBRIK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TOBRIK_FUZZ is an address build of its own: leave TOBRIK_SANITIZE empty")
endif()

set(address_checks address,undefined,float-cast-overflow)
if(TOBRIK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,${address_checks}
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # clang cannot constant-initialise libstdc++'s std::string, so the globals
  # that gcc checks with constinit are initialised at start-up here; the
  # fuzz targets do not depend on the order.
  add_compile_definitions(constinit=)
  add_link_options(-fsanitize=${address_checks})
elseif(TOBRIK_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=${address_checks} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${address_checks})
elseif(TOBRIK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TOBRIK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TOBRIK_SANITIZE is address, thread or empty, not \"${TOBRIK_SANITIZE}\"")
endif()

# The environment of the tests of an instrumented build (one variable).
set(TOBRIK_SANITIZER_ENVIRONMENT)
if(TOBRIK_FUZZ OR TOBRIK_SANITIZE STREQUAL "address")
  set(TOBRIK_SANITIZER_ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${TOBRIK_LSAN_SUPPRESSIONS}:print_suppressions=0")
elseif(TOBRIK_SANITIZE STREQUAL "thread")
  set(TOBRIK_SANITIZER_ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
endif()
