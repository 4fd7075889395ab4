# Key of the enciphered data files (options.dat, save.dat, table.dat): a word
# of seven lowercase letters. Files written by one build are read by any build
# with the same key; a build with another key reads them as missing.
#
# It only keeps the files from being read or edited at a glance: the key is in
# every copy of the program, so it is obfuscation, not protection.
set(TOBRIK_DATA_FILE_KEY "qendalk" CACHE STRING
    "Key of the enciphered data files: seven lowercase letters (default qendalk)")
if(NOT TOBRIK_DATA_FILE_KEY MATCHES "^[a-z][a-z][a-z][a-z][a-z][a-z][a-z]$")
  message(FATAL_ERROR "TOBRIK_DATA_FILE_KEY must be seven lowercase letters, "
                      "not \"${TOBRIK_DATA_FILE_KEY}\"")
endif()
target_compile_definitions(data PRIVATE TOBRIK_DATA_FILE_KEY="${TOBRIK_DATA_FILE_KEY}")
