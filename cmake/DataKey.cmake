# Key of the enciphered data files (options, saved games, high scores).
# It only keeps the files from being read at a glance: anyone with the
# program can recover it, so it is obfuscation, not protection.
set(TOBRIK_DATA_FILE_KEY "qendalk" CACHE STRING "Key of the enciphered data files")
target_compile_definitions(game PRIVATE TOBRIK_DATA_FILE_KEY="${TOBRIK_DATA_FILE_KEY}")
