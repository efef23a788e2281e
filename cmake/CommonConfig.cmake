# One place for the language level, warnings and Qt defines every target shares.
add_library(pw_common INTERFACE)
target_compile_features(pw_common INTERFACE cxx_std_20)
target_compile_options(pw_common INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_compile_definitions(pw_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS
  QT_NO_FOREACH)

# Warnings as errors: CI builds with it, so no warning lands.
option(PAGEWARDEN_WERROR "Treat compiler warnings as errors" OFF)
if(PAGEWARDEN_WERROR)
  target_compile_options(pw_common INTERFACE -Werror)
endif()

# Sanitizers for the project's own code, e.g. "address,undefined" or "thread" (Qt stays
# as the system built it). Every target takes them through pw_common, the programs and
# tests included.
set(PAGEWARDEN_SANITIZERS "" CACHE STRING "Sanitizers to build with: address,undefined or thread")
if(PAGEWARDEN_SANITIZERS)
  target_compile_options(pw_common INTERFACE -fsanitize=${PAGEWARDEN_SANITIZERS} -fno-omit-frame-pointer
                                              -fno-sanitize-recover=all)
  target_link_options(pw_common INTERFACE -fsanitize=${PAGEWARDEN_SANITIZERS})
endif()
